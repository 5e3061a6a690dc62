#pragma once
#include <string>

namespace engine {
class GameObject;
}
namespace MarrowbyGames::CrossPromo {
class MarrowbyMore;
}

namespace scene {

// The cross-promotion window of the level-up pop-up: a card under the panel with the video, the
// advertised game's title and its button. It launches once the pop-up has opened; the whole card
// (and its button) calls Click. Both of its addresses are the services server's, empty by default.
class PromoWindowBuilder {
public:
    static MarrowbyGames::CrossPromo::MarrowbyMore& Build(engine::GameObject& popup, const std::string& servicesUrl);
};

}  // namespace scene
