// The real sound device path: SDL's disk driver writes what the mixer sends the device to a file,
// so the test hears exactly what a speaker would get.
#include "platform/SdlSoundService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/HostServices.h"
#include "engine/services/Log.h"

namespace {

namespace fs = std::filesystem;
using platform::SdlSoundService;

// A power of two, so scaling by it is exact and the tests can compare floats with ==, whatever
// order the factors are multiplied in.
constexpr float Level = 0.5f;
constexpr size_t Length = 4410;   // a tenth of a second

// Each test gets its own output file and log sink. The SDL variables must be set before Open,
// because SDL picks the audio driver when it starts audio.
class SdlSoundServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's file.
        file = fs::temp_directory_path() / ("crema-sound-" + std::to_string(::getpid()) + ".raw");
        fs::remove(file);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // The pause flag is static and outlives a test, so each one starts from a known state.
        engine::HostServices::SetSoundPaused(false);
    }
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
        fs::remove(file);
    }
    static SdlSoundService::Bank Bank() { return {{"tone", std::vector<float>(Length, Level)}}; }

    // Safe to call while the device is still writing: a missing file gives an empty vector, and a
    // sample cut off at the end is dropped by the division, so 4098 bytes give 1024 floats.
    std::vector<float> Written() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
        return samples;
    }
    static size_t CountOf(const std::vector<float>& s, float v) {
        return static_cast<size_t>(std::count(s.begin(), s.end(), v));
    }
    // Until the device has played this many samples of the value, or five seconds have passed.
    std::vector<float> WaitFor(float value, size_t count) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<float> s = Written();
        while (CountOf(s, value) < count && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            s = Written();
        }
        // Running out of time is not reported here; the caller's own checks on the samples fail
        // instead.
        return s;
    }

    fs::path file;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    // Declared after log, which it is built from, and so destroyed before it.
    engine::Log::ScopedSink logScope{log};
};

TEST_F(SdlSoundServiceTest, AnEffectReachesTheDeviceOnceAtItsVolume) {
    auto sound = SdlSoundService::Open(Bank());
    ASSERT_NE(sound, nullptr);
    sound->Play("nothing by this name", 1);
    sound->Play("tone", 0.5f);
    // 0.5 * 0.5 * 0.7 = 0.175.
    const float expected = Level * 0.5f * 0.7f;   // at half volume, under the master volume
    const auto s = WaitFor(expected, Length);
    sound.reset();   // the device is closed: the file is complete
    const auto all = Written();
    EXPECT_EQ(CountOf(all, expected), Length) << "every sample once, nothing else at that level";
    // The two counts together cover the whole file, so a sound for the unknown name would show up
    // here as a third value.
    EXPECT_EQ(CountOf(all, 0.0f) + Length, all.size()) << "silence around it";
}

TEST_F(SdlSoundServiceTest, ManyEffectsAtOnceAreClampedNotWrapped) {
    auto sound = SdlSoundService::Open(Bank());
    ASSERT_NE(sound, nullptr);
    // Each tone adds 0.5 * 0.7 = 0.35, so three at once already reach 1.05.
    for (size_t i = 0; i < SdlSoundService::Voices + 2; ++i) sound->Play("tone", 1);
    WaitFor(1.0f, Length / 2);
    sound.reset();
    const auto all = Written();
    EXPECT_GE(CountOf(all, 1.0f), Length / 2);
    EXPECT_LE(*std::max_element(all.begin(), all.end()), 1.0f);
}

TEST_F(SdlSoundServiceTest, StopAllSilencesWhatPlays) {
    // Ten seconds at 44100 samples a second, far longer than the test needs, so the effect does
    // not end by itself before StopAll.
    auto sound = SdlSoundService::Open({{"long", std::vector<float>(10 * 44100, Level)}});
    ASSERT_NE(sound, nullptr);
    sound->Play("long", 1);
    EXPECT_EQ(sound->Sounding(), 1u);
    sound->StopAll();
    EXPECT_EQ(sound->Sounding(), 0u);
}

TEST_F(SdlSoundServiceTest, AMachineWithoutSoundGetsNoServiceAndOneLogLine) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlSoundService::Open(Bank()), nullptr);
    // Fatal on failure, since the next lines index the first entry.
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log->Entries()[0].line.find("without sound"), std::string::npos);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
