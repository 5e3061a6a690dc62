#pragma once
#include "engine/render/DrawList.h"

namespace platform {

// The colours the simulated network's own UI draws with; the host passes the game's palette so the
// house adverts look like the game they advertise.
struct AdLook {
    engine::Color shade{0, 0, 0, 0.9f};     // the full-screen dimmer behind the advert
    engine::Color light{1, 1, 1, 1};        // text on the dimmer: the countdown, the close cross
    engine::Color dark{0, 0, 0, 1};         // text on the house art
    engine::Color accent{1, 1, 1, 1};       // the close control
};

}  // namespace platform
