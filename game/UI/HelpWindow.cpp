#include "game/UI/HelpWindow.h"

void HelpWindow::Open() {
    // The last child of the canvas: drawn over the game, first to take clicks and the back key.
    gameObject().SetAsLastSibling();
    gameObject().SetActive(true);
}

void HelpWindow::Close() { gameObject().SetActive(false); }
