/*
 * Toggles the help window on F1 or the question mark key; opening needs a scene with no pop-up
 * open, closing does not.
 */
#include "game/UI/HelpKey.h"

#include "game/UI/HelpWindow.h"
#include "game/UI/PopupCheck.h"
#include "engine/core/Scene.h"

void HelpKey::OnKey(engine::KeyCode key) {
    if (key != engine::KeyCode::F1 && key != engine::KeyCode::Question) return;
    HelpWindow* help = window.Get();
    if (!help) return;
    if (help->IsOpen()) {
        help->Close();
    } else if (const engine::Scene* s = scene(); s && !PopupCheck::AnyOpen(*s)) {
        help->Open();
    }
}
