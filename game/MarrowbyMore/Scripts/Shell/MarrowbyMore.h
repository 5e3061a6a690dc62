#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/IDumpFields.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoClasses.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoEnums.h"

namespace engine {
class Text;
class VideoPlayer;
}  // namespace engine

namespace MarrowbyGames::CrossPromo {

// The cross-promotion window: asks the server for a video advert of another game, downloads the
// video once into the data folder's videos/, plays it with the game's title and button label, and opens the
// game's store page on a click. Without a server address it stays quiet.
class MarrowbyMore : public engine::ComponentOf<MarrowbyMore>, public engine::IDumpFields {
public:
    using CrossPromoStatusType = Core::CrossPromoEnums::CrossPromoStatus;

    // Scene configuration.
    engine::Handle<engine::VideoPlayer> CrossPromoPlayer;
    engine::Handle<engine::GameObject> VideoPlayerWindow;   // shown only while playing
    engine::Handle<engine::Text> GameTitle;
    engine::Handle<engine::Text> ButtonTitle;
    std::string ServerAdress;        // http://host of the cross-promotion server; empty: the widget stays quiet
    std::string GeoLocationAdress;   // base of the geolocation service; empty: the fallback location

    // The run's (CrossPromoState, owned by the host): offline at first.
    static CrossPromoStatusType& CrossPromoStatus();
    // The advert last received; empty at first.
    static Core::CrossPromoClasses::AdPreset& CurrentAd();
    // The first widget created; null when the scene has none.
    static MarrowbyMore* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Launch();
    void Play();
    void Hide();
    void Click();
    // Starts the watcher that tries again 5 seconds after the widget went Offline; once.
    void CheckOfflineStatus();
    // Whether the advert request under way got an answer that reads (an advert or none offered);
    // set by the request. Without one and with no advert before, the widget goes Offline, so the
    // watcher asks again.
    void AdRequestAnswered(bool answered) { adAnswered_ = answered; }

    // The cache's path for the current advert's video, in the data folder's videos/; empty when its
    // name is not safe.
    static std::string CachedVideoPath();

    void AddDumpFields(nlohmann::json& entry) const override;

private:
    engine::Task LaunchTask();
    engine::Task PlayTask();
    engine::Task OfflineWatcher();

    static engine::Handle<MarrowbyMore> instance_;
    engine::TaskHandle watcher_;
    bool quietLogged_ = false;
    bool adAnswered_ = false;
};

}  // namespace MarrowbyGames::CrossPromo
