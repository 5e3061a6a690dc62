/*
 * Closes the pop-up through its menu, or hides its own object without one.
 */
#include "game/UI/SettingsWindow.h"

#include "game/UI/SettingsMenu.h"

void SettingsWindow::OnCancel() {
    if (SettingsMenu* m = menu.Get()) {
        m->Close();
    } else {
        gameObject().SetActive(false);
    }
}
