/*
 * Feeds scripted window events to an app::FrameDriver and checks what reaches the scene, the
 * preference store, the sound service and the backend. A test queues events in the backend's
 * pending list, and Poll takes them from there: window events act during Poll itself, while
 * pointer events wait for the input phase of the next scene Step. The driver hooks into the scene
 * through its inputPhase and renderPhase, so a driver has to be gone before another takes over the
 * same scene. The constructor's last argument turns drawing and presenting on or off.
 */
#include "app/FrameDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTestScene.h"
#include "TempFolder.h"
#include "engine/services/KeyValueStore.h"

using apptest::AppTestScene;
using apptest::ScriptedBackend;
using engine::InputEvent;
using T = engine::InputEvent::Type;

namespace {

class FrameDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<engine::KeyValueStore>(folder / "prefs.sqlite");
        ui.services.UseStore(store);
        ui.scene.Start();   // as the App does before its first frame
    }

    // One frame as the App runs it: poll, then step.
    void Frame(app::FrameDriver& driver) {
        // Poll has to come first: pointer events it collects are handled inside the Step that
        // follows, so the other order would delay them by a frame.
        driver.Poll();
        ui.scene.Step(1.0f / 60);
        ++ui.frame;
    }
    // What another process would read from the store file now.
    bool Durable(const std::string& key) const {
        // Opens a second store on the same file, so a value set in the fixture's store but not yet
        // saved is not found.
        return engine::KeyValueStore(folder / "prefs.sqlite").HasKey(key);
    }

    // Declared before the store and the scene that use it: members are destroyed in reverse order,
    // so the folder outlives them both.
    apptest::TempFolder folder;
    std::shared_ptr<engine::KeyValueStore> store;
    AppTestScene ui;
    ScriptedBackend backend;
};

TEST_F(FrameDriverTest, PointerEventsReachTheSceneInItsInputPhase) {
    app::FrameDriver driver(ui.scene, backend, true);
    backend.pending = {ui.At(T::PointerDown, {150, 150}), ui.At(T::PointerUp, {150, 150})};
    driver.Poll();
    EXPECT_TRUE(ui.journal.empty()) << "handled before the frame ran";
    ui.scene.Step(1.0f / 60);
    EXPECT_EQ(ui.journal, std::vector<std::string>{"click@0"});
}

TEST_F(FrameDriverTest, ResizeTakesEffectBeforeThePointerEventsOfItsFrame) {
    app::FrameDriver driver(ui.scene, backend, true);
    InputEvent resized;
    resized.type = T::Resized;
    resized.width = 1080;   // wider than the canvas: letterbox bars left and right
    resized.height = 960;
    // The pointer events are placed for the new size.
    engine::CameraProjection after(1080, 960);
    // Maps the canvas point (150, 150) to the screen and then to window coordinates under the 1080
    // by 960 projection, because input events carry window coordinates.
    auto at = [&](T type) {
        const engine::Vector3 s = after.WorldToScreenPoint({150, 150, 0});
        const engine::Vector2 w = after.ScreenToWindowPoint({s.x, s.y});
        InputEvent e;
        e.type = type;
        e.x = w.x;
        e.y = w.y;
        return e;
    };
    // All three events arrive in one poll. The click is found only if the camera has the new size
    // by the time the pointer events are mapped back to the canvas.
    backend.pending = {resized, at(T::PointerDown), at(T::PointerUp)};
    Frame(driver);
    EXPECT_EQ(ui.camera.windowWidth(), 1080);
    EXPECT_EQ(ui.camera.windowHeight(), 960);
    EXPECT_EQ(ui.journal, std::vector<std::string>{"click@0"});
}

TEST_F(FrameDriverTest, WindowEventsCallTheSceneAndLeavingSavesTheStore) {
    struct Case {
        T event;
        const char* journal;
        bool saves;
        bool paused;
    };
    const Case cases[] = {
        {T::FocusLost, "focus:lost@0", true, false},
        {T::FocusGained, "focus:gained@0", false, false},
        {T::PauseOn, "pause:on@0", true, true},
        {T::PauseOff, "pause:off@0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal);
        // A new driver for each case, so that a pause or lost focus from the case before does not
        // carry over.
        app::FrameDriver driver(ui.scene, backend, false);
        ui.journal.clear();
        // Empties the file as well as the memory. Probe is then set without a save, so finding it
        // in the file later proves that Poll saved the store.
        store->DeleteAll();
        store->Save();
        store->SetString("Probe", "1");
        InputEvent e;
        e.type = c.event;
        backend.pending = {e};
        driver.Poll();
        EXPECT_EQ(ui.journal, std::vector<std::string>{c.journal});
        EXPECT_EQ(Durable("Probe"), c.saves);
        // Losing focus saves the store but does not count as paused here; only PauseOn does,
        // although both silence the sound.
        EXPECT_EQ(driver.paused(), c.paused);
        EXPECT_FALSE(driver.quitRequested());
    }
}

TEST_F(FrameDriverTest, FocusLossAndMinimisingPauseAllSoundUntilBothAreOver) {
    app::FrameDriver driver(ui.scene, backend, false);
    auto& sound = *ui.services.sound;
    using Calls = std::vector<std::string>;
    auto send = [&](std::initializer_list<T> types) {
        backend.pending.clear();
        for (T t : types) {
            InputEvent e;
            e.type = t;
            backend.pending.push_back(e);
        }
        Frame(driver);
    };
    send({T::FocusLost});
    EXPECT_EQ(sound.calls, Calls{"pause"});
    sound.Play("cup_paid", 1);
    send({T::FocusGained});
    EXPECT_EQ(sound.calls, (Calls{"pause", "resume"}));
    // Minimised, the window loses focus too; restored, it gets focus back after.
    send({T::PauseOn, T::FocusLost});
    send({T::PauseOff});
    EXPECT_EQ(sound.calls, (Calls{"pause", "resume", "pause"})) << "still without focus";
    send({T::FocusGained});
    EXPECT_EQ(sound.calls, (Calls{"pause", "resume", "pause", "resume"}));
    sound.Play("level_up", 1);
    EXPECT_EQ(sound.Names(), Calls{"level_up"}) << "what came while paused was dropped";
}

TEST_F(FrameDriverTest, QuitIsReportedNotActedOn) {
    app::FrameDriver driver(ui.scene, backend, false);
    InputEvent quit;
    quit.type = T::Quit;
    backend.pending = {quit};
    driver.Poll();
    EXPECT_TRUE(driver.quitRequested());
    EXPECT_TRUE(ui.journal.empty());   // the App sends pause and focus when it quits
}

TEST_F(FrameDriverTest, DrawsAndPresentsEachFrameOnlyWhenAsked) {
    {
        // The inner block destroys this driver before the headless one is made, so its cleanup
        // cannot clear the phases of its successor.
        app::FrameDriver driver(ui.scene, backend, true);
        Frame(driver);
        Frame(driver);
        EXPECT_EQ(backend.presents, 2);
        EXPECT_EQ(driver.framesPresented(), 2);
        EXPECT_EQ(backend.lastCommandCount, 1u);   // the button's image
        EXPECT_EQ(driver.drawList().commands.size(), 1u);
    }
    backend.presents = 0;
    app::FrameDriver headless(ui.scene, backend, false);
    Frame(headless);
    EXPECT_EQ(backend.presents, 0);
    EXPECT_TRUE(headless.drawList().commands.empty());
}

TEST_F(FrameDriverTest, ADestroyedDriverLeavesNoPhasesBehind) {
    {
        app::FrameDriver driver(ui.scene, backend, true);
        EXPECT_TRUE(ui.scene.inputPhase && ui.scene.renderPhase);
    }
    EXPECT_FALSE(ui.scene.inputPhase);
    EXPECT_FALSE(ui.scene.renderPhase);
    // The check here is that this call returns: a leftover phase would use a driver whose lifetime
    // has ended.
    ui.scene.Step(1.0f / 60);   // would call into the destroyed driver
}

}  // namespace
