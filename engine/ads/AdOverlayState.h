#pragma once
#include <optional>

namespace engine {

// What a desktop stand-in for the advert SDK can say about its full-screen advert, for the scene
// dump and scripts; a phone's SDK has no such call, so this stays apart from AdSdk.
class AdOverlayState {
public:
    virtual ~AdOverlayState() = default;
    // Seconds left of the advert on screen, or nothing when none shows.
    virtual std::optional<double> OverlaySecondsLeft() const = 0;
};

}  // namespace engine
