// The host's sound pause: what drops effects, and when the device is paused and resumed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SceneServices.h"
#include "engine/services/HostServices.h"
#include "engine/services/RecordingSoundService.h"
#include "engine/services/SoundService.h"

namespace {

using engine::HostServices;
using engine::RecordingSoundService;
using engine::SoundService;
using Strings = std::vector<std::string>;

// Inherits the scene's services, so a test reaches the installed recording service directly as the
// member sound and begins with the host's pause off.
class SoundServiceTest : public ::testing::Test, protected enginetest::SceneServices {};

TEST_F(SoundServiceTest, AnEffectPlaysOnlyWhileNothingPausesSound) {
    struct Case {
        bool hostPaused, focused, minimised, plays;
    };
    // The first row has no reason to pause; the next three have one each, and the last has all
    // three together.
    const Case cases[] = {
        {false, true, false, true},  {true, true, false, false},  {false, false, false, false},
        {false, true, true, false},  {true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "host paused " << c.hostPaused << ", focused " << c.focused << ", minimised "
                                        << c.minimised);
        auto service = std::make_shared<RecordingSoundService>();
        // A new service per row keeps focus and minimised state from carrying over. It is
        // installed before the host switch changes, so the switch reaches it.
        engine::ServiceSlot<SoundService>::Scoped scope(service);
        HostServices::SetSoundPaused(c.hostPaused);
        service->SetFocused(c.focused);
        service->SetMinimised(c.minimised);
        SoundService::Current().Play("upgrade", 0.5f);
        EXPECT_EQ(service->played.size(), c.plays ? 1u : 0u);
        EXPECT_EQ(service->Paused(), !c.plays);
        // The host switch is static and outlives the row; left on, it would start the next row's
        // service paused.
        HostServices::SetSoundPaused(false);
    }
}

TEST_F(SoundServiceTest, TheDeviceIsPausedOnceAndResumedOnlyWhenEveryReasonHasGone) {
    sound->SetFocused(false);
    sound->SetMinimised(true);    // already paused: the device hears nothing more
    sound->SetFocused(true);      // still minimised
    EXPECT_EQ(sound->calls, Strings({"pause"}));
    sound->Play("cup_paid", 0.3f);
    sound->SetMinimised(false);
    EXPECT_EQ(sound->calls, Strings({"pause", "resume"}));
    // Dropped while paused, not played late.
    EXPECT_TRUE(sound->played.empty());

    HostServices::SetSoundPaused(true);   // the game's own switch reaches the installed service
    // Adds a second reason without a second device call, so clearing the host switch next resumes
    // nothing; only the return of focus does.
    sound->SetFocused(false);
    HostServices::SetSoundPaused(false);  // focus is still away
    sound->SetFocused(true);
    EXPECT_EQ(sound->calls, Strings({"pause", "resume", "pause", "resume"}));
}

TEST_F(SoundServiceTest, AServiceInstalledWhileTheHostIsPausedStartsPaused) {
    HostServices::SetSoundPaused(true);
    auto late = std::make_shared<RecordingSoundService>();
    // The new service hears no change of the switch before its first effect, so it must take over
    // the pause on installation.
    auto previous = SoundService::Install(late);
    SoundService::Current().Play("level_up", 1);
    EXPECT_TRUE(late->played.empty());
    HostServices::SetSoundPaused(false);
    SoundService::Current().Play("level_up", 1);
    EXPECT_EQ(late->Names(), Strings({"level_up"}));
    SoundService::Install(previous);
}

TEST_F(SoundServiceTest, VolumeIsClampedAndANonNumberPlaysNothing) {
    sound->Play("a", 2.0f);
    sound->Play("b", -1.0f);
    sound->Play("c", std::nanf(""));
    // Volume 2.0 becomes 1.0 and -1.0 becomes 0.0, still counted as played. The assertion ends the
    // test if an entry is lacking, before the indexing below.
    ASSERT_EQ(sound->Names(), Strings({"a", "b"}));
    EXPECT_EQ(sound->played[0].volume, 1.0f);
    EXPECT_EQ(sound->played[1].volume, 0.0f);
}

}  // namespace
