/*
 * Exercises the static slot that holds the current service: nested scopes, raw installs,
 * conditional release and a default made on demand. Every test works inside a scope, so whatever
 * it installs is gone again when the test ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/ServiceSlot.h"

namespace {

struct Service {
    int id = 0;
};
struct DefaultService : Service {
    DefaultService() { id = -1; }
};

using Slot = engine::ServiceSlot<Service>;

TEST(ServiceSlotTest, ScopedInstallsNestAndPutBackWhatTheyFound) {
    auto outer = std::make_shared<Service>(Service{1});
    Service inner{2};
    {
        const Slot::Scoped a(outer);
        EXPECT_EQ(Slot::Get(), outer.get());
        {
            const Slot::Scoped b(inner);   // not owned: the slot holds no reference to it
            EXPECT_EQ(Slot::Get(), &inner);
            // A raw install inside a scope is undone by the scope too.
            Slot::Install(std::make_shared<Service>(Service{3}));
            EXPECT_EQ(Slot::Get()->id, 3);
        }
        EXPECT_EQ(Slot::Get(), outer.get());
        // One reference is the local variable and one the slot's; the ended inner scope must keep
        // none of its own.
        EXPECT_EQ(outer.use_count(), 2);
    }
    EXPECT_EQ(outer.use_count(), 1);
    EXPECT_EQ(Slot::Get(), nullptr);
}

TEST(ServiceSlotTest, ReleaseEmptiesOnlyForTheInstalledInstance) {
    Service mine{1}, other{2};
    const Slot::Scoped scope(mine);
    Slot::Release(&other);
    EXPECT_EQ(Slot::Get(), &mine);
    Slot::Release(&mine);
    EXPECT_EQ(Slot::Get(), nullptr);
}

TEST(ServiceSlotTest, AnEmptySlotGetsItsDefaultOnceAndKeepsIt) {
    // Empties the slot first, so the default is really built, and removes it again at the end.
    const Slot::Scoped scope(nullptr);
    Service& first = Slot::GetOrInstall<DefaultService>();
    EXPECT_EQ(first.id, -1);
    first.id = 7;
    EXPECT_EQ(&Slot::GetOrInstall<DefaultService>(), &first);
    EXPECT_EQ(Slot::Get()->id, 7);
}

}  // namespace
