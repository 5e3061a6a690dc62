#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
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
class SaveTransfer;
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

    // What a host other than the desktop's main asks of a run. The browser drives the frames
    // itself (Begin, then Step once a display frame), has no worker threads, and makes the data
    // folder durable its own way after each save.
    struct Embedding {
        bool oneThread = false;          // window, game and pictures all on the calling thread
        std::function<void()> saved;     // after every commit of the saves (the factory file follows it within the frame)
        std::shared_ptr<engine::SaveTransfer> saveTransfer;   // the host's way to hand the saves over, if any
    };
    enum class StepResult { Ran, Waiting, Ended };   // Waiting: paused, no frame ran

    explicit App(Options options);
    App(Options options, Embedding embedding);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    int Run();

    // Run in parts: Begin does everything before the first frame and returns what Run would
    // return had it stopped there (running() says whether frames follow); Step runs one frame and
    // may throw what the frame loop throws (PlaybackError for a bad script command); End writes
    // the outputs and quits, taking the code so far and returning the run's.
    int Begin();
    bool running() const { return running_; }
    StepResult Step();
    int End(int rc);

    // Commits the saves now, as a pause does: for a host that hands them over.
    void CommitSaves();
    // A page's pause and resume (hidden, shown): as the window's minimise does.
    void SetPaused(bool paused);
    // Plays a script from the next frame on, its frame numbers counted from there, in fixed steps
    // until it has played out; a stepped run (--frames) stops again once it has, a run that
    // followed the clock follows it again.
    void Play(InputScript script, const std::string& name);
    // Whether a played script has commands or injected input still to play.
    bool playing() const;
    engine::Scene& scene() { return *scene_; }
    int64_t frame() const { return frame_; }
    // Whether the frames are stepped by the frame time rather than following the clock.
    bool fixedSteps() const { return fixedSteps_; }
    // Whether stepped frames wait for the network: a request of theirs has no answer yet. A
    // host that cannot wait inside a frame (the page) runs the next one only once this is false.
    bool waitingForAnswers() const;

private:
    int CheckStart();
    int CheckOutputs();
    int Setup();
    void BeginLoop();
    StepResult Ended();
    void Saved();
    int OpenWindowOnThisThread(const std::string& folder);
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
    Embedding embedding_;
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
    std::optional<platform::TextLayout> windowFont_;        // the window's font, opened beside it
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
    bool running_ = false;        // Begin succeeded and the run has not ended
    bool looping_ = false;        // the first Step has started the scene
    bool fixedSteps_ = false;
    bool stopWhenPlayed_ = false;
    bool clockAfterPlay_ = false; // a played script interrupted a run that follows the clock
    int64_t frame_ = 0;
    int64_t playFrom_ = 0;        // the frame a played script's frame 0 falls on
    std::chrono::steady_clock::time_point last_;
};

}  // namespace app
