#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoSave.h"
#include "app/DataFolderLock.h"
#include "app/FramePacer.h"
#include "app/GameAudio.h"
#include "app/HttpService.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "engine/services/Host.h"
#include "platform/PicturePrefetch.h"
#include "platform/SdlBackend.h"

namespace engine {
class AdSdk;
class Backend;
class Clock;
class KeyValueStore;
class ManualClock;
class Scene;
}  // namespace engine

namespace platform {
class SimulatedAdNetwork;
}  // namespace platform

namespace app {

class FrameDriver;
class InputPlayer;

// The desktop game and the headless runner: checks the command line's files, installs the
// services, picks a back end, builds the scene, runs the frame loop with the timed input, and
// writes the dump and the screenshot after the last frame.
//
// Run returns the process exit code: 0 ok; 2 for a bad start (--screenshot without a window,
// a malformed input file, a tap on an object that does not exist); 1 for a runtime failure (an
// output file that cannot be written, a back end that cannot start, a data folder in use by
// another run, a store or factory file that cannot be opened). Every error is one line on
// stderr. Its host owns the services it installs and puts back what it found when the App goes.
//
// The store is saved right after every factory-file save and every AutoSaveSeconds of play while
// something changed, besides pause, focus loss and quit: a crash costs a few seconds at most.
class App {
public:
    static constexpr double AutoSaveSeconds = 5.0;

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    int Run();

private:
    int CheckStart();
    int CheckOutputs();
    int Setup();
    int Loop();
    int WriteOutputs();
    void Quit();
    void LogFirstFrame();
    platform::SdlBackend::Options WindowOptions() const;
    const std::string& AssetDir() const { return assetDir_; }
    void PrefetchFirstScreen(int width, int height, const std::string& fontPath);
    // The system's font ("" for it) measures the labels; without one, the engine's estimate does.
    void InstallTextMeasure(const std::string& fontPath);
    int OpenWindowBesideGame(const std::string& folder);
    int PrepareGame(const std::string& folder);
    void InstallAdNetwork(uint64_t seed);

    Options options_;
    InputScript script_;
    DataFolderLock lock_;
    AutoSave autoSave_{AutoSaveSeconds};
    // Every service of the run, the back end's among them; what it found comes back when the scene is gone.
    engine::Host host_;
    std::shared_ptr<platform::SimulatedAdNetwork> adNetwork_;
    engine::ManualClock* manualClock_ = nullptr;   // the clock installed for --clock or the script
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<platform::PicturePrefetch> prefetch_;   // the first screen's, until the window takes them
    std::vector<platform::TextCache::Ahead> labels_;        // likewise
    bool sceneStarted_ = false;          // a window's scene starts while the window is made
    std::exception_ptr startFailed_;     // what that start threw, for the frame loop to report
    platform::SdlBackend* window_ = nullptr;   // backend_, when it is the window
    std::unique_ptr<GameAudio> audio_;   // a window's sound; headless runs open no device
    bool firstFrameLogged_ = false;
    std::string assetDir_;
    std::string windowFile_;
    std::string factoryFile_;
    std::unique_ptr<HttpService> http_;   // outlives the scene: components may cancel requests
    bool httpSettles_ = false;            // the frames are stepped: each frame waits for its requests
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<FrameDriver> driver_;
    FramePacer pacer_;
    std::unique_ptr<InputPlayer> player_;
};

}  // namespace app
