// The kit's switches in the store and on their pairs of objects, and vibration behind its switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "game/Quillmark/Libs/Device/xVibration.h"
#include "game/Quillmark/Libs/Settings/xSettings.h"
#include "engine/services/Vibrator.h"

namespace {

using Quillmark::Device::VibroType;
using Quillmark::Device::xVibration;
using Quillmark::Modules::Settings::SettingsButtonPreset;
using Quillmark::Modules::Settings::SettingsButtonType;
using Quillmark::Modules::Settings::xSettings;

// Gives each test an on/off pair of objects for both switches. The pairs are default member
// initialisers, so they run after the base fixture is built; Pair needs its scene by then.
class xSettingsTest : public GameServicesFixture {
protected:
    // The scene owns both objects and the preset only refers to them, so one can be destroyed
    // while the preset is in use.
    SettingsButtonPreset Pair(const std::string& name) {
        return {&scene->CreateObject(name + "On"), &scene->CreateObject(name + "Off")};
    }
    // Reads the switch from the objects, not from the store. It also fails the test when both or
    // neither are active, so each call checks the pair as well. It needs both objects to be alive.
    static bool Shows(const SettingsButtonPreset& p) {
        EXPECT_NE(p.ActiveButton->activeSelf(), p.InactiveButton->activeSelf()) << "exactly one of the pair shows";
        return p.ActiveButton->activeSelf();
    }
    // xSettings keeps the pairs and the callback from here, since Change is given only a type.
    void Launch(std::function<void()> callback = nullptr) { xSettings::Lauch(sound, vibro, std::move(callback)); }

    SettingsButtonPreset sound = Pair("Sound");
    SettingsButtonPreset vibro = Pair("Vibro");
};

// With nothing stored, both switches read as on. Launching writes no defaults: VibroOn is still
// absent after the sound switch has been changed.
TEST_F(xSettingsTest, BothSwitchesStartOnAndAToggleStoresZeroAndShowsTheOffObject) {
    Launch();
    EXPECT_TRUE(Shows(sound));
    EXPECT_TRUE(Shows(vibro));
    xSettings::Change(SettingsButtonType::Sounds);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->GetInt("SoundOn", -1), 0);
    EXPECT_FALSE(store->HasKey("VibroOn"));
    EXPECT_FALSE(Shows(sound));
    EXPECT_TRUE(Shows(vibro));
    xSettings::Change(SettingsButtonType::Sounds);
    EXPECT_EQ(store->GetInt("SoundOn", -1), 1);
    EXPECT_TRUE(Shows(sound));
}

TEST_F(xSettingsTest, OnlyOneIsOnAndEveryOtherTypeTogglesVibration) {
    // Any stored value but 1 should read as off, so 2 starts as off and the first toggle goes to
    // 1, not to 0.
    store->SetInt("VibroOn", 2);
    Launch();
    EXPECT_FALSE(xSettings::VibroOn());
    EXPECT_FALSE(Shows(vibro));
    xSettings::Change(SettingsButtonType::Vibro);
    EXPECT_EQ(store->GetInt("VibroOn", -1), 1);
    // 7 names no type and is handled as vibration: the stored 1 becomes 0 while the sound pair
    // stays as it was.
    xSettings::Change(static_cast<SettingsButtonType>(7));
    EXPECT_EQ(store->GetInt("VibroOn", -1), 0);
    EXPECT_FALSE(Shows(vibro));
    EXPECT_TRUE(Shows(sound));
}

TEST_F(xSettingsTest, TheCallbackRunsAfterTheToggleAndBeforeTheRedraw) {
    std::vector<std::string> seen;
    // The callback notes the stored state and the shown state together. "off/shown on" can only
    // come from a call made after the new value is set and before the objects are switched.
    Launch([&] {
        seen.push_back(std::string(xSettings::SoundsOn() ? "on" : "off") + (sound.ActiveButton->activeSelf() ? "/shown on" : "/shown off"));
    });
    xSettings::Change(SettingsButtonType::Sounds);
    EXPECT_EQ(seen, (std::vector<std::string>{"off/shown on"}));
    EXPECT_FALSE(Shows(sound));
    // A second launch replaces the callback.
    Launch();
    xSettings::Change(SettingsButtonType::Sounds);
    EXPECT_EQ(seen.size(), 1u);
}

// The first change turns sound off and shows the off object; the second turns it on again and must
// still hide that object, though its partner is destroyed. Shows is not used here because it reads
// both objects.
TEST_F(xSettingsTest, AnObjectOfAPairThatIsGoneIsSkipped) {
    Launch();
    scene->DestroyImmediate(*sound.ActiveButton.Get());
    xSettings::Change(SettingsButtonType::Sounds);
    xSettings::Change(SettingsButtonType::Sounds);
    EXPECT_FALSE(sound.InactiveButton->activeSelf());
    EXPECT_TRUE(xSettings::SoundsOn());
}

TEST_F(xSettingsTest, SwitchesSurviveARestartOfTheRealStore) {
    Launch();
    xSettings::Change(SettingsButtonType::Vibro);
    store->Save();   // as the host does on quit
    // A new store on the same path has only what was saved to the file, and the new scene needs
    // its own pairs, so the switches can be right only if they were read back.
    UseStore(std::make_shared<engine::KeyValueStore>(storePath));
    NewScene();
    SettingsButtonPreset s = Pair("Sound"), v = Pair("Vibro");
    xSettings::Lauch(s, v, nullptr);
    EXPECT_TRUE(Shows(s));
    EXPECT_FALSE(Shows(v));
}

// Takes the place of the device and keeps the requests in order, with the overload without a
// length recorded apart from the one with it.
class RecordingVibrator : public engine::Vibrator {
public:
    std::vector<int64_t> calls;   // -1: the vibrator's own length
    void Vibrate(int64_t ms) override { calls.push_back(ms); }
    void Vibrate() override { calls.push_back(-1); }
};

class xVibrationTest : public GameServicesFixture {
protected:
    std::shared_ptr<RecordingVibrator> vibrator = std::make_shared<RecordingVibrator>();
    // Installs the recorder as the vibrator service for the life of the fixture. It must be
    // declared after vibrator, since members are built in order and the slot takes the finished
    // object.
    engine::ServiceSlot<engine::Vibrator>::Scoped scope{vibrator};
};

TEST_F(xVibrationTest, NothingReachesTheVibratorUntilAllowedThenTheStrengthsHaveTheirLengths) {
    xVibration::Vibrate(VibroType::Heavy);
    xVibration::Vibrate(int64_t{500});
    xVibration::Vibrate();
    EXPECT_TRUE(vibrator->calls.empty()) << "off at the start of a run";

    xVibration::SetVibroOn(true);
    xVibration::Vibrate(VibroType::Light);
    xVibration::Vibrate(VibroType::Medium);
    xVibration::Vibrate(VibroType::Heavy);
    // A value outside the named strengths sends nothing, so these six calls leave five entries:
    // 35, 45 and 60 ms for the strengths, then 500 as given and -1.
    xVibration::Vibrate(static_cast<VibroType>(3));
    xVibration::Vibrate(int64_t{500});
    xVibration::Vibrate();
    EXPECT_EQ(vibrator->calls, (std::vector<int64_t>{35, 45, 60, 500, -1}));

    // A new run starts with vibration off again.
    NewScene();
    xVibration::Vibrate(VibroType::Heavy);
    EXPECT_EQ(vibrator->calls.size(), 5u);
}

// The base class serves as the desktop vibrator: its only effect is a log line, caught by the log
// of these services.
TEST(DesktopVibratorTest, LogsTheLengthAndDoesNothingElse) {
    enginetest::SceneServices services;
    engine::Vibrator desktop;
    desktop.Vibrate(60);
    EXPECT_TRUE(services.log->Contains("vibrate 60 ms"));
}

}  // namespace
