// crema and the sound device, seen through SDL's disk driver, which writes what a device would
// play to a file: a headless run opens no device at all; a window plays the game's sounds.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

class SoundRunTest : public ::testing::Test {
protected:
    int Crema(const std::string& args) {
        const std::string errFile = folder / "stderr.txt";
        // The window's GL driver keeps memory to the end of the process (see ScreenshotTest). The
        // window is SDL's offscreen one: on a shared X server another test's window can take the
        // focus, and an unfocused game is silent.
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + audio +
                                "' ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" + CREMA_BINARY +
                                "' --seed 7 --data-dir '" + (folder / "data") + "' " + args + " 2>'" + errFile + "'";
        const int status = std::system(cmd.c_str());
        err = apptest::TempFolder::Read(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    apptest::TempFolder folder;
    const std::string audio = folder / "device.raw";
    std::string err;
};

TEST_F(SoundRunTest, AHeadlessRunOpensNoAudioDevice) {
    ASSERT_EQ(Crema("--headless --frames 600"), 0) << err;
    EXPECT_FALSE(std::filesystem::exists(audio));
    EXPECT_EQ(err.find("sound:"), std::string::npos) << err;
}

TEST_F(SoundRunTest, AWindowPlaysTheGamesSoundsOnTheDevice) {
    // Stage 1 fills and rides fast: its first cup pays within a second, and the run goes on long
    // enough for the device to play it.
    std::filesystem::create_directories(folder / "data");
    folder.Write("data/CoffeeFactory",
                 R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})");
    ASSERT_EQ(Crema("--frames 150"), 0) << err;
    ASSERT_TRUE(std::filesystem::exists(audio)) << err;
    const std::string bytes = apptest::TempFolder::Read(audio);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    const float peak = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    EXPECT_GT(peak, 0.01f) << samples.size() << " samples, all silent";
    EXPECT_LE(peak, 1.0f);
}

}  // namespace
