/*
 * Waits out the opening delay in a coroutine started by each OnEnable, then launches the widget on
 * the same object before starting its offline watcher.
 */
#include "game/MarrowbyMore/Scripts/Shell/CrossPromoLauncher.h"

#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"

namespace MarrowbyGames::CrossPromo {

void CrossPromoLauncher::OnEnable() { StartCoroutine(LaunchWhenOpen()); }

engine::Task CrossPromoLauncher::LaunchWhenOpen() {
    co_await engine::WaitForSeconds(OpenSeconds);
    if (MarrowbyMore* widget = GetComponent<MarrowbyMore>()) {
        widget->Launch();
        widget->CheckOfflineStatus();
    }
}

}  // namespace MarrowbyGames::CrossPromo
