#include "app/App.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <utility>
#include <stdexcept>
#include <thread>

#include "app/AssetFolder.h"
#include "app/BackupCommand.h"
#include "app/Backups.h"
#include "app/FrameDriver.h"
#include "app/InputPlayer.h"
#include "app/MallocTuning.h"
#include "app/ProcessStart.h"
#include "app/SaveArchive.h"
#include "app/WindowFile.h"
#include "engine/ads/AdSdk.h"
#include "engine/core/Scene.h"
#include "engine/render/Backend.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/SaveTransfer.h"
#include "engine/services/SavePolicy.h"
#include "engine/ui/TextMeasure.h"
#include "engine/video/VideoSource.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/SceneDump.h"
#include "engine/ui/UiRenderer.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/State/CrossPromoState.h"
#include "game/State/FactoryRecord.h"
#include "game/Settings/BatterySaver.h"
#include "platform/TtfTextMeasure.h"
#include "platform/AdBanner.h"
#include "platform/FfmpegVideoSource.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebVideoSource.h"
#endif
#include "platform/HeadlessBackend.h"
#include "platform/SdlBackend.h"
#include "platform/SdlWindow.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/XdgAddressOpener.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebAddressOpener.h"
#endif
#include "scene/GameScene.h"
#include "scene/Palette.h"

namespace app {

namespace {

std::string TypeText(engine::KeyValueStore::Type t) {
    switch (t) {
        case engine::KeyValueStore::Type::Int: return "int";
        case engine::KeyValueStore::Type::Float: return "float";
        case engine::KeyValueStore::Type::String: return "string";
    }
    return "?";
}

void Fail(const std::string& line) { std::fprintf(stderr, "crema: %s\n", line.c_str()); }

// The exit status of body: its own, 2 for a bad script command, 1 for any other failure, each
// failure said in one line.
template <typename Body>
int ExitStatusOf(Body&& body) {
    try {
        return body();
    } catch (const PlaybackError& e) {
        Fail(e.what());
        return 2;
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
}

// Whether the file can be written, found by opening it for appending; a file that was not there
// before is removed again, so a run that fails later leaves nothing behind.
bool CanWrite(const std::string& path, std::string& reason) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        reason = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

// The factory file must be a file the game can read and write: a folder in its place, or a file
// it may not write, would give a run with no stage open whose upgrades are never saved. The same
// holds for the store's file, checked by the store itself (after the backup, which this guards).
bool CanUseFactoryFile(const std::string& path, std::string& reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;   // a first run makes it
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        reason = "it is a directory";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::App(Options options, Embedding embedding) : options_(std::move(options)), embedding_(std::move(embedding)) {
    // Every commit, the game's own saves included, is one the browser must make durable.
    autoSave_.committed = [this] { Saved(); };
}

App::~App() {
    // Components unsubscribe before the services go; the driver's phases point into the scene.
    player_.reset();
    driver_.reset();
    scene_.reset();
    // The factory record's save listener, which points at this App, goes with the host.
    // Before the back end: the sound device and the web client close while SDL and curl still run.
    host_.Restore();
    audio_.reset();
    http_.reset();
    backend_.reset();
}

int App::Run() {
    if (int rc = Begin(); rc != 0 || !running_) return rc;
    const int rc = ExitStatusOf([this] {
        for (StepResult r = Step(); r != StepResult::Ended; r = Step()) {
            // A minimised window runs no frames; it only waits for the window system.
            if (r == StepResult::Waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    });
    return End(rc);
}

int App::Begin() {
    if (options_.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options_.listBackups || options_.restoreBackup || !options_.exportSave.empty() || !options_.importSave.empty()) {
        const std::string folder = options_.dataDir.empty() ? engine::HostServices::DefaultDataFolder() : options_.dataDir;
        const int64_t now = options_.clockTicks ? *options_.clockTicks : engine::Clock::Current().NowLocalTicks();
        if (options_.listBackups) return BackupCommand::List(folder);
        if (!options_.exportSave.empty()) return SaveArchive::Export(folder, options_.exportSave);
        if (!options_.importSave.empty()) return SaveArchive::Import(folder, options_.importSave, now);
        return BackupCommand::Restore(folder, *options_.restoreBackup, now);
    }
    engine::Log::SetVerbose(options_.verbose);
    if (int rc = CheckStart(); rc != 0) return rc;
    if (int rc = Setup(); rc != 0 || options_.dumpPrefs) return rc;
    running_ = true;
    return 0;
}

int App::End(int rc) {
    running_ = false;
    if (rc == 0) rc = ExitStatusOf([this] { return WriteOutputs(); });
    try {
        Quit();
    } catch (const std::exception& e) {
        // The store could not be saved: that is a failure even of a run that went well.
        Fail(e.what());
        if (rc == 0) rc = 1;
    }
    return rc;
}

// What can be found wrong before a frame runs (with CheckOutputs), so that a long CI run does not
// fail at its end for a reason known at its start.
int App::CheckStart() {
    if (options_.dumpPrefs) return 0;
    if (!options_.screenshot.empty()) {
        if (options_.headless) {
            Fail("--screenshot needs a window");
            return 2;
        }
        if (options_.frames == 0) {
            Fail("--screenshot needs at least one frame");
            return 2;
        }
    }
    if (!options_.input.empty()) {
        std::string error;
        if (!InputScript::Load(options_.input, script_, error)) {
            Fail(error);
            return 2;
        }
    }
    return 0;
}

// Called once the data folder exists: a dump may well be meant to go into it.
int App::CheckOutputs() {
    if (options_.dumpPrefs) return 0;
    std::string reason;
    if (!options_.dump.empty() && !CanWrite(options_.dump, reason)) {
        Fail("cannot write the scene dump " + options_.dump + ": " + reason);
        return 1;
    }
    if (!options_.screenshot.empty() && !CanWrite(options_.screenshot, reason)) {
        Fail("cannot write the screenshot " + options_.screenshot + ": " + reason);
        return 1;
    }
    return 0;
}

int App::Setup() {
    std::string folder = options_.dataDir.empty() ? engine::HostServices::DefaultDataFolder() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail("cannot create the data folder " + folder + ": " + ec.message());
        return 1;
    }
    // Before anything else in the folder is touched: another run may be writing it.
    if (std::string error; !lock_.Acquire(folder, error)) {
        Fail(error);
        return 1;
    }
    try {
        Backups(folder).FinishInterruptedRestore();
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    if (int rc = CheckOutputs(); rc != 0) return rc;
    const std::string factoryFile = folder + "/CoffeeFactory";
    if (std::string reason; !CanUseFactoryFile(factoryFile, reason)) {
        Fail("cannot open the factory file " + factoryFile + ": " + reason);
        return 1;
    }
    engine::HostServices::SetDataFolder(folder);
    windowFile_ = folder + "/window.json";
    factoryFile_ = factoryFile;
    // A script that moves the clock needs a clock that can be moved: without --clock it starts at
    // the machine's time. Either way it then follows game time.
    if (options_.clockTicks || InputPlayer::MovesClock(script_)) {
        const engine::SystemClock system;
        const int64_t start = options_.clockTicks ? *options_.clockTicks : system.NowLocalTicks();
        auto clock = std::make_shared<engine::ManualClock>(start, system.UtcOffsetSeconds());
        manualClock_ = clock.get();
        host_.Install<engine::Clock>(std::move(clock));
    }
    if (options_.headless || options_.dumpPrefs) {
        MallocTuning::ReturnBigBlocks();
        if (int rc = PrepareGame(folder); rc != 0 || options_.dumpPrefs) return rc;
        InstallTextMeasure("");
        backend_ = std::make_unique<platform::HeadlessBackend>(options_.windowWidth, options_.windowHeight);
        // Nobody sees a headless frame, so it is not drawn.
        driver_ = std::make_unique<FrameDriver>(*scene_, *backend_, false);
    } else if (int rc = embedding_.oneThread ? OpenWindowOnThisThread(folder) : OpenWindowBesideGame(folder); rc != 0) {
        return rc;
    }
    // Focus loss and pause commit as the periodic save does: a full disk then costs no run.
    driver_->SetSave([this] { CommitSaves(); });
    if (!options_.input.empty()) {
        player_ = std::make_unique<InputPlayer>(script_, options_.input, *driver_, *scene_, manualClock_);
    }
    return 0;
}

// The window and its renderer are the slowest part of a start and must be made on this thread;
// meanwhile another opens the store (its backup and its disk writes) and builds the scene, and
// once the window exists (its renderer still to come) starts the scene at the window's size and
// renders the pictures and labels its first frame shows. That side touches no SDL state but
// surfaces and its own font, and this one none of the game's services, so the two meet only at
// the size and the join.
int App::OpenWindowBesideGame(const std::string& folder) {
    assetDir_ = AssetFolder::ForThisProgram(CREMA_ASSET_DIR).path;
    platform::SdlWindow::NameWindowClass();   // before any other thread runs
    platform::SdlBackend::Options window = WindowOptions();
    // The window's font is opened on the other thread; a missing file still fails before a window.
    window.fontElsewhere = true;
    // The scene is built at the size asked for and starts at the size the window has.
    engine::CameraProjection::main().SetWindowSize(window.width, window.height);
    // The system's handler opens addresses only in a window played by hand or by script.
    host_.Install<engine::AddressOpener>(std::make_shared<platform::XdgAddressOpener>());
    std::promise<std::optional<std::pair<int, int>>> windowSize;   // none: there is no window
    bool sizeTold = false;
    window.onWindow = [&](int width, int height) {
        sizeTold = true;
        windowSize.set_value(std::pair{width, height});
    };
    int gameRc = 0;
    std::exception_ptr gameFailed;
    std::string fontError;
    std::jthread game([&, sized = windowSize.get_future()]() mutable {
        try {
            gameRc = PrepareGame(folder);
            if (gameRc != 0) return;
            const std::optional<std::pair<int, int>> size = sized.get();
            if (!size) return;
            const auto [width, height] = *size;
            // SDL2_ttf is loaded here, beside the renderer's creation: the window's thread uses no
            // font until the join.
            InstallTextMeasure(window.fontPath);
            try {
                windowFont_.emplace(window.fontPath);
            } catch (const std::exception& e) {
                fontError = e.what();
                return;
            }
            engine::CameraProjection::main().SetWindowSize(width, height);
            driver_ = std::make_unique<FrameDriver>(*scene_, true);
            sceneStarted_ = true;
            try {
                scene_->Start();
            } catch (...) {
                // A failing start fails the run as it did in the frame loop.
                startFailed_ = std::current_exception();
                return;
            }
            PrefetchFirstScreen(width, height, window.fontPath);
        } catch (...) {
            gameFailed = std::current_exception();
        }
    });
    std::string windowError;
    try {
        auto backend = std::make_unique<platform::SdlBackend>(window);
        window_ = backend.get();
        backend_ = std::move(backend);
    } catch (const std::exception& e) {
        windowError = e.what();
    }
    if (!sizeTold) windowSize.set_value(std::nullopt);
    game.join();
    // The game's own failures come first, as when the window was made after them.
    if (gameFailed) std::rethrow_exception(gameFailed);
    if (gameRc != 0) return gameRc;
    if (!windowError.empty()) {
        Fail(windowError);
        return 1;
    }
    if (!fontError.empty()) {
        Fail(fontError);
        return 1;
    }
    if (windowFont_) window_->AdoptFont(std::move(*windowFont_));
    windowFont_.reset();
    driver_->Attach(*backend_);
    if (prefetch_) window_->AdoptPictures(prefetch_->Take());
    prefetch_.reset();
    window_->AdoptTexts(std::move(labels_));
    return 0;
}

// The same start without a second thread: the window first, then the game at its size; the
// first frame rasterises its own pictures.
int App::OpenWindowOnThisThread(const std::string& folder) {
    assetDir_ = AssetFolder::ForThisProgram(CREMA_ASSET_DIR).path;
    platform::SdlBackend::Options window = WindowOptions();
    engine::CameraProjection::main().SetWindowSize(window.width, window.height);
#ifdef __EMSCRIPTEN__
    // A page opens web addresses in a new tab; it has no app store to hand market: ones to.
    host_.Install<engine::AddressOpener>(std::make_shared<platform::WebAddressOpener>());
#endif
    try {
        auto backend = std::make_unique<platform::SdlBackend>(window);
        window_ = backend.get();
        backend_ = std::move(backend);
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    if (int rc = PrepareGame(folder); rc != 0) return rc;
    // Labels are fitted with the font they are drawn with, as in the desktop's window.
    InstallTextMeasure(window.fontPath);
    engine::CameraProjection::main().SetWindowSize(backend_->Width(), backend_->Height());
    driver_ = std::make_unique<FrameDriver>(*scene_, *backend_, true);
    return 0;
}

// What a start needs before its scene can start: the backup, the store, the services and the scene.
int App::PrepareGame(const std::string& folder) {
    // Before anything is written: the backup holds the saves as the last run left them. A dump of
    // the store is no start, and would push the starts' backups out.
    // A store the game cannot open is a start-up error below, which must leave the folder as it was.
    if (std::string ignored; !options_.dumpPrefs && CanUseFactoryFile(folder + "/prefs.sqlite", ignored))
        Backups(folder).BackUpAtStart(engine::Clock::Current().NowLocalTicks());
    std::shared_ptr<engine::KeyValueStore> store;
    try {
        store = std::make_shared<engine::KeyValueStore>(
            folder + "/prefs.sqlite", [folder](const std::string& path) { return Backups(folder).RecoverStore(path); });
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    host_.Install<engine::KeyValueStore>(store);
    host_.Install<engine::SavePolicy>(autoSave_);
    if (options_.dumpPrefs) {
        for (const auto& e : store->Entries()) {
            std::printf("%s\t%s\t%s\n", e.key.c_str(), TypeText(e.type).c_str(), e.text.c_str());
        }
        return 0;
    }

    uint64_t seed = options_.seed ? *options_.seed
                                  : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::Current().Seed(seed);
#ifdef __EMSCRIPTEN__
    host_.Install<engine::VideoSource>(std::make_shared<platform::WebVideoSource>());
#else
    host_.Install<engine::VideoSource>(std::make_shared<platform::FfmpegVideoSource>());
#endif
    if (options_.headless) {
        assetDir_ = AssetFolder::ForThisProgram(CREMA_ASSET_DIR).path;
        engine::CameraProjection::main().SetWindowSize(options_.windowWidth, options_.windowHeight);
    }
    http_ = std::make_unique<HttpService>(host_, options_.servicesUrl);
    scene_ = std::make_unique<engine::Scene>();
    scene_->AddIoPoll([this] {
        http_->Poll();
        if (httpSettles_) http_->Settle();
        // Handlers of opened addresses that ended meanwhile answer here, on this thread.
        engine::AddressOpener::Current().Poll();
    });
    InstallAdNetwork(seed);
    host_.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    host_.Install<CrossPromoState>(std::make_shared<CrossPromoState>());
    // Before the scene: the settings panel offers the transfer only where there is one.
    if (embedding_.saveTransfer) host_.Install<engine::SaveTransfer>(embedding_.saveTransfer);
    scene::GameSceneOptions sceneOptions;
    sceneOptions.servicesUrl = options_.servicesUrl;
    sceneOptions.floorBottom = platform::AdBanner::ReservedHeight();
    sceneOptions.assetDir = AssetDir();
    sceneOptions.factoryFile = factoryFile_;
    // The two files agree after every upgrade and unlock, whenever the game is killed.
    sceneOptions.commitSaves = [this] {
        const bool committed = autoSave_.Commit();
        Saved();
        return committed;
    };
    sceneOptions.recoverFactory = [folder](const std::string& file) { return Backups(folder).RecoverFactory(file); };
    try {
        scene::BuildGameScene(*scene_, sceneOptions);
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    return 0;
}

// The desktop's advert SDK, installed before the scene is built: the advert manager starts it on
// creation. Its own generator, so adverts do not shift the game's random numbers.
void App::InstallAdNetwork(uint64_t seed) {
    platform::AdLook look;
    look.shade = scene::Palette::Espresso;
    look.shade.a = 0.94f;
    look.light = scene::Palette::Cream;
    look.dark = scene::Palette::Espresso;
    look.accent = scene::Palette::Caramel;
    constexpr uint64_t AdStream = 0x9e3779b97f4a7c15ULL;
    adNetwork_ = std::make_shared<platform::SimulatedAdNetwork>(options_.ads, seed ^ AdStream, look);
    adNetwork_->Attach(*scene_);
    host_.Install<engine::AdSdk>(adNetwork_);
}

platform::SdlBackend::Options App::WindowOptions() const {
    platform::SdlBackend::Options o;
    o.assetDir = AssetDir();
    o.width = options_.windowWidth;
    o.height = options_.windowHeight;
    o.sizeFixed = options_.windowGiven;
    if (const auto remembered = WindowFile::Load(windowFile_)) {
        o.x = remembered->x;
        o.y = remembered->y;
        if (!options_.windowGiven) {
            o.width = remembered->width;
            o.height = remembered->height;
        }
    }
    return o;
}

void App::InstallTextMeasure(const std::string& fontPath) {
    try {
        // Labels fit themselves by the font they are drawn with, headless too.
        host_.Install<engine::TextMeasure>(std::make_shared<platform::TtfTextMeasure>(fontPath));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("labels are fitted by an estimate: ") + e.what());
    }
}

// The pictures and labels of the started scene at the window's size: the first frame's, unless
// its update changes them. Those the first frame does not draw are dropped after it. The pictures
// rasterise on worker threads, the labels here, with a font of their own: the window's thread
// uses no font until the join.
void App::PrefetchFirstScreen(int width, int height, const std::string& fontPath) {
    engine::UiRenderer renderer;
    engine::DrawList list;
    renderer.Build(*scene_, list);
    std::vector<platform::SvgRasteriser::Request> shown, wanted;
    platform::SdlBackend::ShownPictures(list, width, height, shown);
    platform::PictureCache::RastersFor(shown, wanted);
    if (!wanted.empty()) {
        // The window's thread makes the renderer meanwhile and this one renders the labels: on few
        // processors, more rasterising threads would only slow the renderer down.
        prefetch_ = std::make_unique<platform::PicturePrefetch>(AssetDir(), wanted, platform::PictureCache::ThreadsBeside(2));
    }
    std::vector<const engine::DrawCommand*> texts;
    platform::SdlBackend::ShownTexts(list, width, height, texts);
    labels_ = platform::TextCache::RenderAhead(fontPath, texts);
}

void App::BeginLoop() {
    looping_ = true;
    // Automation runs step fixed frames; a played window follows the real clock.
    fixedSteps_ = !backend_->HasWindow() || options_.frames.has_value() || player_;
    // A stepped run waits for the network too, so it plays out the same on every machine.
    httpSettles_ = fixedSteps_;
    // A headless replay without --frames ends once its input has played out.
    stopWhenPlayed_ = !backend_->HasWindow() && !options_.frames && player_;
    last_ = std::chrono::steady_clock::now();
    if (!sceneStarted_) {
        sceneStarted_ = true;
        scene_->Start();
    } else if (startFailed_) {
        std::rethrow_exception(startFailed_);
    }
}

App::StepResult App::Step() {
    if (!running_) return StepResult::Ended;
    if (!looping_) BeginLoop();
    engine::Scene& scene = *scene_;
    if (options_.frames && frame_ >= *options_.frames) return Ended();
    // Only a window played by hand is paced; stepped runs go as fast as they can, and a browser
    // paces its own frames.
    if (!fixedSteps_ && window_ && !embedding_.oneThread) pacer_.WaitForFrame(BatterySaver::On(), driver_->focused());
    driver_->Poll();
    if (driver_->quitRequested()) return Ended();
    const auto now = std::chrono::steady_clock::now();
    const float dt = fixedSteps_ ? static_cast<float>(options_.frameTime)
                                 : std::chrono::duration<float>(now - last_).count();
    last_ = now;
    if (driver_->paused() && !fixedSteps_) return StepResult::Waiting;
    if (player_) player_->Play(frame_ - playFrom_);
    scene.Step(dt);
    if (window_ && !firstFrameLogged_ && driver_->framesPresented() > 0) {
        LogFirstFrame();
        MallocTuning::ReturnBigBlocks();
        // Once the player sees the game: a sound server may take a while to answer.
        audio_ = std::make_unique<GameAudio>(host_);
    }
    if (autoSave_.Tick(dt)) {
        CoffeeFactoryLoader::CatchUp();
        Saved();
    }
    if (manualClock_) manualClock_->AdvanceSeconds(scene.time().deltaTime);
    ++frame_;
    if (stopWhenPlayed_ && player_->Done()) return Ended();
    if (clockAfterPlay_ && player_->Done()) {
        clockAfterPlay_ = false;
        fixedSteps_ = false;
        httpSettles_ = false;
        last_ = std::chrono::steady_clock::now();
    }
    return StepResult::Ran;
}

bool App::playing() const { return player_ && !player_->Done(); }

bool App::waitingForAnswers() const { return httpSettles_ && http_ && http_->Waiting(); }

// The loop's end: what a script left unplayed is told once.
App::StepResult App::Ended() {
    if (player_ && player_->Remaining() > 0) {
        const InputCommand& c = player_->NextCommand();
        engine::Log::Warning("input " + options_.input + ":" + std::to_string(c.line) + ": " +
                             std::to_string(player_->Remaining()) +
                             " command(s) from frame " + std::to_string(c.frame) +
                             " on were not played: the run ended after " +
                             std::to_string(scene_->time().frameCount) + " frame(s)");
    }
    running_ = false;
    return StepResult::Ended;
}

void App::Saved() {
    if (embedding_.saved) embedding_.saved();
}

void App::CommitSaves() {
    if (autoSave_.Commit()) CoffeeFactoryLoader::CatchUp();
    Saved();
}

void App::SetPaused(bool paused) {
    if (driver_ && driver_->paused() != paused) driver_->SetPause(paused);
}

void App::Play(InputScript script, const std::string& name) {
    if (!manualClock_ && InputPlayer::MovesClock(script)) {
        throw PlaybackError(name + ": moves the clock, which needs a run started with a clock");
    }
    options_.input = name;
    player_ = std::make_unique<InputPlayer>(std::move(script), name, *driver_, *scene_, manualClock_);
    playFrom_ = frame_;
    if (looping_ && !fixedSteps_) clockAfterPlay_ = true;
    fixedSteps_ = true;
    httpSettles_ = true;
    // A stepped run steps on until the script has played out.
    if (options_.frames) {
        options_.frames.reset();
        stopWhenPlayed_ = true;
    }
    running_ = true;
}

// How soon a player sees the game: from the process's start to the first frame on the screen.
void App::LogFirstFrame() {
    firstFrameLogged_ = true;
    window_->WaitForRenderer();   // a GL rasteriser may still be drawing what was presented
    if (const auto ms = ProcessStart::MillisecondsAgo()) {
        engine::Log::Info("first frame presented after " + std::to_string(std::lround(*ms)) + " ms");
    }
}

int App::WriteOutputs() {
    if (!options_.dump.empty()) engine::SceneDump::WriteFile(*scene_, options_.dump);
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!backend_->SaveScreenshot(options_.screenshot, error)) {
            Fail("cannot write the screenshot " + options_.screenshot + ": " + error);
            return 1;
        }
    }
    return 0;
}

void App::Quit() {
    // As a player leaving: pause, focus lost, then the store is made durable.
    scene_->SendApplicationPause(true);
    scene_->SendApplicationFocus(false);
    if (window_) {
        // Only the window's look is lost when this fails: a warning, not a failed run.
        std::string error;
        if (!WindowFile::Save(windowFile_, window_->WindowPlacement(), error)) {
            engine::Log::Warning("cannot remember the window: " + error);
        }
    }
    engine::KeyValueStore::Current().Save();
    CoffeeFactoryLoader::CatchUp();
    Saved();
}

}  // namespace app
