#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"
#include "platform/AdLook.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {

// The full-screen rewarded advert of the simulated network: Canvas/AdOverlay, a dimmer over the
// whole canvas that takes every click meant for what lies under it, the house advert, a countdown
// (Canvas/AdOverlay/Countdown) and a close control (Canvas/AdOverlay/Close). The close control and
// Escape both close it; the network decides what a close means.
class AdOverlay : public engine::ComponentOf<AdOverlay>, public engine::ICancelHandler {
public:
    static constexpr const char* Name = "AdOverlay";

    // Builds it as the canvas's last child, so it is drawn above everything.
    static AdOverlay& Build(engine::GameObject& canvas, const AdLook& look);

    // Run once, by the first close.
    std::function<void()> onClose;

    // The countdown shows the whole seconds left, rounded up, until the reward is earned.
    void ShowSecondsLeft(double seconds);
    void ShowRewardEarned();
    void Close();
    bool closed() const { return closed_; }

    void OnCancel() override { Close(); }

private:
    engine::Handle<engine::Text> countdown_;
    int shownSeconds_ = -1;
    bool closed_ = false;
};

}  // namespace platform
