/*
 * Checks that a Host lends services and switches for its lifetime and then puts back what it
 * found. Each test sets a known outer state, opens an inner scope with a Host, changes things
 * through it and looks again once the scope has ended. The slots and the HostServices switches are
 * shared by the whole process, so the state around the Host matters as much as that within it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/Clock.h"
#include "engine/services/Host.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/RecordingSoundService.h"
#include "engine/services/ServiceSlot.h"
#include "engine/ui/CameraProjection.h"

namespace {

using engine::Host;
using engine::HostServices;

TEST(HostTest, PutsBackWhatEachSlotHeldAndOnlyThose) {
    auto outerClock = std::make_shared<engine::ManualClock>(100);
    const engine::ServiceSlot<engine::Clock>::Scoped outer(outerClock);
    // An empty slot is a state to bring back too: the store installed below must give way to null,
    // not stay.
    const engine::ServiceSlot<engine::KeyValueStore>::Scoped noStore(nullptr);
    engine::CameraProjection camera{10, 20};
    {
        Host host;
        host.Install<engine::Clock>(std::make_shared<engine::ManualClock>(1));
        // A second install of the same kind replaces the first at once; the end brings the original.
        auto second = std::make_shared<engine::ManualClock>(2);
        host.Install<engine::Clock>(second);
        EXPECT_EQ(engine::Clock::Current().NowLocalTicks(), 2);
        host.Install<engine::KeyValueStore>(std::make_shared<engine::KeyValueStore>());
        host.Install(camera);
        EXPECT_EQ(&engine::CameraProjection::main(), &camera);
        // One count is this test's pointer and the other was taken by Install, so the clock
        // outlives the reset below.
        EXPECT_EQ(second.use_count(), 2) << "the host keeps what it installed alive";
        second.reset();
    }
    EXPECT_EQ(engine::ServiceSlot<engine::Clock>::Get(), outerClock.get());
    EXPECT_EQ(engine::ServiceSlot<engine::KeyValueStore>::Get(), nullptr);
    EXPECT_NE(engine::ServiceSlot<engine::CameraProjection>::Get(), &camera);
}

TEST(HostTest, SwitchesComeBackAsFoundAndAnEarlyRestoreIsTheOnlyOne) {
    const std::string folder = HostServices::DataFolder();
    // Set to the opposite of what ResetSwitches gives, so that both the reset and the later
    // restore are visible.
    HostServices::SetNetworkReachable(false);
    {
        Host host;
        host.ResetSwitches();
        EXPECT_TRUE(HostServices::NetworkReachable());
        HostServices::SetDataFolder("/tmp/crema-host");
        HostServices::SetDeveloperMode(true);
        host.Restore();
        EXPECT_EQ(HostServices::DataFolder(), folder);
        EXPECT_FALSE(HostServices::NetworkReachable());
        EXPECT_FALSE(HostServices::DeveloperMode());
        HostServices::SetNetworkReachable(true);   // after the restore: the host's end leaves it
    }
    EXPECT_TRUE(HostServices::NetworkReachable());
    HostServices::SetNetworkReachable(true);
}

TEST(HostTest, ASoundServiceStartsFromTheHostsPauseAndTheLogSinkIsSwapped) {
    auto sink = std::make_shared<engine::CapturingLogSink>();
    auto sound = std::make_shared<engine::RecordingSoundService>();
    {
        Host host;
        host.Install<engine::LogSink>(sink);
        // The pause is set before the sound service is installed, and the service must take it
        // over at that moment.
        HostServices::SetSoundPaused(true);
        host.Install<engine::SoundService>(sound);
        EXPECT_TRUE(sound->Paused());
        engine::Log::Info("through the host's sink");
    }
    HostServices::SetSoundPaused(false);
    // The Host has ended, so this line goes elsewhere and the sink still holds one entry.
    engine::Log::Info("not into the test's sink");
    ASSERT_EQ(sink->Entries().size(), 1u);
    EXPECT_EQ(sink->Entries()[0].line, "through the host's sink");
}

}  // namespace
