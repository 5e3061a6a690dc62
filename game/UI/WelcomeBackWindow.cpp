/*
 * Hands the back key to the panel's Close, or deactivates its own object when the handle yields no
 * panel.
 */
#include "game/UI/WelcomeBackWindow.h"

#include "game/UI/WelcomeBack.h"

void WelcomeBackWindow::OnCancel() {
    if (WelcomeBack* p = panel.Get()) {
        p->Close();
    } else {
        gameObject().SetActive(false);
    }
}
