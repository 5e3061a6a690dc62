// How many threads rasterise pictures: as many as the processors the process may run on, which
// taskset or a container may make fewer than the machine has.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <vector>

#include "platform/PictureCache.h"

namespace {

using platform::PictureCache;

// Narrows this thread to some of the processors it may run on, and puts the mask back at the end.
class AffinityScope {
public:
    AffinityScope() { ok_ = ::sched_getaffinity(0, sizeof saved_, &saved_) == 0; }
    ~AffinityScope() {
        if (ok_) ::sched_setaffinity(0, sizeof saved_, &saved_);
    }
    int Available() const { return ok_ ? CPU_COUNT(&saved_) : 0; }
    // The first n processors of the saved mask.
    bool Narrow(int n) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < n; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &set);
                ++taken;
            }
        }
        return ::sched_setaffinity(0, sizeof set, &set) == 0;
    }

private:
    cpu_set_t saved_;
    bool ok_ = false;
};

TEST(PictureCacheThreadsTest, FollowTheProcessorsTheProcessMayUse) {
    AffinityScope affinity;
    if (affinity.Available() < 2) GTEST_SKIP() << "one processor: nothing to narrow";
    struct Case {
        int cpus;
        unsigned busy;
        unsigned threads;
    };
    const std::vector<Case> cases = {
        {1, 0, 1},
        {1, 2, 1},    // never none
        {2, 0, 2},
        {2, 2, 1},
        {3, 2, 1},
        {4, 2, 2},
        {12, 0, 8},   // more would wait for the largest picture
        {12, 2, 8},
    };
    for (const Case& c : cases) {
        if (c.cpus > affinity.Available()) continue;
        SCOPED_TRACE(std::to_string(c.cpus) + " processors, " + std::to_string(c.busy) + " busy");
        ASSERT_TRUE(affinity.Narrow(c.cpus));
        EXPECT_EQ(PictureCache::UsableCpus(), static_cast<unsigned>(c.cpus));
        EXPECT_EQ(PictureCache::ThreadsBeside(c.busy), c.threads);
        if (c.busy == 0) {
            EXPECT_EQ(PictureCache::DefaultThreads(), c.threads);
        }
    }
}

}  // namespace
