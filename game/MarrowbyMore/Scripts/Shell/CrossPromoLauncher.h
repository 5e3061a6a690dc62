#pragma once
#include "engine/core/GameObject.h"

namespace MarrowbyGames::CrossPromo {

// Launches the cross-promotion widget on its object, with its offline watcher, each time the
// object is shown and has stayed shown for OpenSeconds (the pop-up it sits in has popped in). An
// object shown only for the scene's first frame, before its pop-up hides it, asks nothing.
class CrossPromoLauncher : public engine::ComponentOf<CrossPromoLauncher> {
public:
    static constexpr double OpenSeconds = 0.25;

    void OnEnable() override;

private:
    engine::Task LaunchWhenOpen();
};

}  // namespace MarrowbyGames::CrossPromo
