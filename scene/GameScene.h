#pragma once
#include <functional>
#include <string>

namespace engine {
class Scene;
}  // namespace engine

namespace scene {

struct GameSceneOptions {
    std::string assetDir;
    // The factory file of this run; empty keeps the one the loader has (tests, tools).
    std::string factoryFile;
    // The commit point of both saves: called at every factory save once the store holds the new
    // record, before the file is written; commits the store and says whether it did.
    std::function<bool()> commitSaves;
    // Called when the factory file does not parse, once it is set aside: may put a backup in its
    // place and returns the backup's name, or "" (see CoffeeFactoryLoader::SetRecovery).
    std::function<std::string(const std::string& file)> recoverFactory;
    // Canvas units the floor leaves free at the bottom: the advert banner's strip and the screen's
    // safe area, so no control of the floor ever sits under the banner.
    float floorBottom = 0;
    // Base address of the server that stands in for the maker's (revenue, promotion, geolocation);
    // empty by default: those features stay quiet.
    std::string servicesUrl;
};

// Builds the game's scene: the game controller at the root with the HUD and the factory floor.
void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options);

}  // namespace scene
