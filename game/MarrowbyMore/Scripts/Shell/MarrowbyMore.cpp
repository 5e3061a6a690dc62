#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"
#include "game/State/CrossPromoState.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/UI/StorePage.h"
#include "engine/services/HostServices.h"
#include "engine/services/Log.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoClient.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoServer.h"

namespace MarrowbyGames::CrossPromo {

namespace {

using Status = Core::CrossPromoEnums::CrossPromoStatus;
using Core::CrossPromoServer;

// How long the watcher lets an Offline widget rest before it tries again.
constexpr double RetrySeconds = 5;

}  // namespace

engine::Handle<MarrowbyMore> MarrowbyMore::instance_;
MarrowbyMore::CrossPromoStatusType& MarrowbyMore::CrossPromoStatus() { return CrossPromoState::Current().status; }
Core::CrossPromoClasses::AdPreset& MarrowbyMore::CurrentAd() { return CrossPromoState::Current().currentAd; }

MarrowbyMore* MarrowbyMore::Instance() { return instance_.Get(); }

void MarrowbyMore::Awake() {
    // The first widget keeps the slot; a later one takes it only if it awakes after the owner has
    // cleared it.
    if (!instance_) instance_ = this;
}

void MarrowbyMore::OnEnable() {
    CrossPromoStatus() = Status::Offline;
    if (engine::GameObject* window = VideoPlayerWindow.Get()) window->SetActive(false);
}

void MarrowbyMore::OnDestroy() {
    // Only the owner clears the slot, so destroying a second widget leaves Instance() as it was.
    if (instance_.Get() == this) instance_.Reset();
}

void MarrowbyMore::Launch() {
    if (ServerAdress.empty()) {
        if (!quietLogged_) engine::Log::Info("Cross-promotion off: no server address set");
        quietLogged_ = true;
        CrossPromoStatus() = Status::Offline;
        return;
    }
    if (engine::HostServices::NetworkReachable()) {
        StartCoroutine(LaunchTask());
    } else {
        CrossPromoStatus() = Status::Offline;
    }
}

engine::Task MarrowbyMore::LaunchTask() {
    CrossPromoStatus() = Status::Loading;
    engine::Task geo = CrossPromoServer::UserDevice::GetGeoInformation(*this);
    StartCoroutine(geo);
    co_await geo;
    engine::Task ad = CrossPromoServer::Interaction::GetAd(*this);
    StartCoroutine(ad);
    co_await ad;
    if (CurrentAd().Success) {
        StartCoroutine(PlayTask());
    } else {
        engine::Log::Info("Ad for this app not find!");
        // A failed request is asked again on the watcher's beat; a server that offers no advert
        // has answered, and the widget waits.
        if (!adAnswered_) CrossPromoStatus() = Status::Offline;
    }
}

std::string MarrowbyMore::CachedVideoPath() {
    const std::string name = Core::CrossPromoClient::CacheFileName(CurrentAd().Content.VideoURL);
    if (name.empty()) return {};
    return engine::HostServices::DataFolder() + "/" + Core::CrossPromoClient::VideoFolder + "/" + name;
}

engine::Task MarrowbyMore::PlayTask() {
    using Core::CrossPromoClient;
    const std::string& videoUrl = CurrentAd().Content.VideoURL;
    if (!CrossPromoClient::IsServerPath(videoUrl)) {
        engine::Log::Error("Video download refused: \"" + engine::Log::Outside(videoUrl) + "\" is no path on the server");
        co_return;
    }
    const std::string video = ServerAdress + videoUrl;
    const std::string path = CachedVideoPath();
    if (path.empty()) {
        engine::Log::Error("Video download refused: \"" + engine::Log::Outside(videoUrl) + "\" names no safe video file");
        co_return;
    }
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        // The folder is made only for a download; a file in its way (left by an older version)
        // keeps the widget quiet rather than being removed.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        if (!std::filesystem::is_directory(folder, ignored)) {
            engine::Log::Error("Video download refused: cannot make the folder " + folder.string() +
                               (error ? ": " + error.message() : std::string(": a file is in the way")));
            co_return;
        }
        engine::Task download = Core::CrossPromoClient::DownloadVideo(*this, video, path);
        StartCoroutine(download);
        co_await download;
    }
    if (!std::filesystem::exists(path, ignored)) co_return;
    // Hidden while the video came, or the download failed.
    if (CrossPromoStatus() == Status::Offline) co_return;

    if (engine::Text* title = GameTitle.Get()) title->SetText(CurrentAd().Content.GameTitle);
    if (engine::Text* button = ButtonTitle.Get()) button->SetText(CurrentAd().Content.ButtonTitle);
    engine::VideoPlayer& player = *CrossPromoPlayer;
    player.ReleaseTargetTexture();
    if (engine::GameObject* window = VideoPlayerWindow.Get()) window->SetActive(true);
    player.url = path;
    player.Play();
    if (player.isOpening()) {
        // A host that reads the file in the background (the browser) shows it a few frames later.
        co_await engine::WaitWhile([this] {
            engine::VideoPlayer* p = CrossPromoPlayer.Get();
            return p && p->isOpening();
        });
        if (CrossPromoStatus() == Status::Offline || !CrossPromoPlayer) co_return;
    }
    if (!player.isPlaying()) {
        // The player has said why. The file stays (the cache is never judged); the widget waits
        // like one that got no advert, rather than trying the same file every few seconds.
        if (engine::GameObject* window = VideoPlayerWindow.Get()) window->SetActive(false);
        engine::Log::Error("Cross-promotion video " + path + " does not play; the window stays hidden");
        co_return;
    }
    CrossPromoStatus() = Status::Playing;
    CrossPromoServer::Analytics::SendImpression();
    player.gameObject().SetActive(true);
}

void MarrowbyMore::Play() {
    if (CrossPromoStatus() != Status::Offline) return;
    Hide();
    Launch();
}

void MarrowbyMore::Hide() {
    if (engine::VideoPlayer* player = CrossPromoPlayer.Get()) player->Stop();
    if (engine::GameObject* window = VideoPlayerWindow.Get()) window->SetActive(false);
    CrossPromoStatus() = Status::Offline;
}

void MarrowbyMore::Click() {
    // Nothing to report or open before the server offered an advert.
    if (!CurrentAd().Success) return;
    CrossPromoServer::Analytics::SendClick();
    StorePage::Open(CurrentAd().TargetAppURL());
}

void MarrowbyMore::CheckOfflineStatus() {
    // CrossPromoLauncher calls this after every opening, so without the check watchers would pile
    // up and each would retry.
    if (watcher_.IsRunning()) return;
    watcher_ = StartCoroutine(OfflineWatcher());
}

engine::Task MarrowbyMore::OfflineWatcher() {
    while (true) {
        co_await engine::WaitWhile([] { return CrossPromoStatus() != Status::Offline; });
        co_await engine::WaitForSeconds(RetrySeconds);
        if (CrossPromoStatus() == Status::Offline) Play();
    }
}

void MarrowbyMore::AddDumpFields(nlohmann::json& entry) const {
    if (entry.contains("crossPromo")) return;
    entry["crossPromo"] = {{"status", Core::CrossPromoEnums::ToString(CrossPromoStatus())},
                           {"campaignId", CurrentAd().CampaignID()}};
}

}  // namespace MarrowbyGames::CrossPromo
