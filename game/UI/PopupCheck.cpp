/*
 * Combines two kinds of source into one answer: state reported by the widget, HUD and advert
 * singletons, then a search of the scene for panels.
 */
#include "game/UI/PopupCheck.h"

#include "game/AdsController.h"
#include "game/Quillmark/Libs/RateUs/RateDialog.h"
#include "game/Stats/StatsPanel.h"
#include "game/UI/HelpWindow.h"
#include "game/UI/Interface.h"
#include "game/UI/SettingsWindow.h"
#include "game/UI/WelcomeBackWindow.h"
#include "game/UI/WidgetsController.h"
#include "engine/core/Scene.h"

bool PopupCheck::AnyOpen(const engine::Scene& s) {
    // A singleton that does not exist counts as nothing open. These are asked first, so the scene
    // is searched only when none of them reports anything.
    if (const WidgetsController* widgets = WidgetsController::Instance(); widgets && widgets->widgetOpened) return true;
    if (const Interface* hud = Interface::Instance(); hud && hud->StatusWindowOpen()) return true;
    if (const AdsController* ads = AdsController::Instance(); ads && ads->RewardedShowing()) return true;
    return s.FindObjectOfType<SettingsWindow>() || s.FindObjectOfType<StatsPanel>() ||
           s.FindObjectOfType<Quillmark::RateUs::RateDialog>() || s.FindObjectOfType<HelpWindow>() ||
           s.FindObjectOfType<WelcomeBackWindow>();
}
