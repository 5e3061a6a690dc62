#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "SceneServices.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

TEST(BlockPoolTest, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
    struct Case {
        size_t freed;
        size_t asked;
        bool reused;
    };
    const Case cases[] = {
        {40, 40, true},
        {40, 33, true},     // same 48-byte class
        {40, 48, true},
        {40, 49, false},    // the next class up
        {40, 16, false},
        {1, 16, true},
        {BlockPool::Largest, BlockPool::Largest - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freed << " then " << c.asked);
        void* first = BlockPool::Allocate(c.freed);
        std::memset(first, 0xab, c.freed);   // the whole size asked for is usable
        const size_t cachedBefore = BlockPool::CachedBlocks();
        BlockPool::Deallocate(first, c.freed);
        EXPECT_EQ(BlockPool::CachedBlocks(), cachedBefore + 1);
        void* second = BlockPool::Allocate(c.asked);
        std::memset(second, 0xcd, c.asked);
        EXPECT_EQ(second == first, c.reused);
        BlockPool::Deallocate(second, c.asked);
        if (!c.reused) {
            // Empty the first block's list again, so the next case starts from known lists.
            BlockPool::Deallocate(BlockPool::Allocate(c.freed), c.freed);
        }
    }
    // Larger blocks are the heap's and never wait on a list.
    const size_t cached = BlockPool::CachedBlocks();
    BlockPool::Deallocate(BlockPool::Allocate(BlockPool::Largest + 1), BlockPool::Largest + 1);
    EXPECT_EQ(BlockPool::CachedBlocks(), cached);
}

TEST(BlockPoolTest, BlocksCrossThreadsAndEachThreadsListsGoWithIt) {
    std::vector<void*> made;
    std::thread([&] {
        for (int i = 0; i < 8; ++i) made.push_back(BlockPool::Allocate(64));
        // Some go back on this thread, to lists that end with it.
        BlockPool::Deallocate(made.back(), 64);
        made.pop_back();
        EXPECT_EQ(BlockPool::CachedBlocks(), 1u);
    }).join();
    const size_t cachedBefore = BlockPool::CachedBlocks();
    for (void* p : made) BlockPool::Deallocate(p, 64);
    EXPECT_EQ(BlockPool::CachedBlocks(), cachedBefore + made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        void* p = BlockPool::Allocate(64);
        std::memset(p, 0, 64);
        made[i] = p;
    }
    for (void* p : made) BlockPool::Deallocate(p, 64);
}

class Payload : public ComponentOf<Payload> {
public:
    int value = 0;
    std::vector<int> numbers;
};

TEST(BlockPoolTest, AStreamOfCopiesRecyclesItsMemoryAndOldHandlesStayEmpty) {
    enginetest::SceneServices services;
    Scene& scene = services.NewScene();
    auto tmpl = Scene::CreateTemplate("Cup");
    tmpl->AddComponent<Payload>().value = 5;
    Scene::CreateChild(*tmpl, "Fill").AddComponent<Payload>().value = 6;
    Scene::CreateChild(*tmpl, "Steam");
    scene.Start();

    auto makeAndDestroy = [&] {
        GameObject& copy = scene.Instantiate(*tmpl, nullptr);
        Handle<GameObject> cup(&copy);
        Handle<Payload> fill(copy.GetChild(0)->GetComponent<Payload>());
        scene.Destroy(copy);
        scene.Step(0.02f);
        EXPECT_FALSE(cup);
        EXPECT_FALSE(fill);
    };
    makeAndDestroy();   // the lists now hold a copy's blocks
    const size_t warm = BlockPool::CachedBlocks();
    {
        GameObject& copy = scene.Instantiate(*tmpl, nullptr);
        EXPECT_LT(BlockPool::CachedBlocks(), warm) << "a copy takes its blocks from the lists";
        Handle<GameObject> live(&copy);
        EXPECT_EQ(copy.GetComponent<Payload>()->value, 5);
        EXPECT_EQ(copy.GetChild(0)->GetComponent<Payload>()->value, 6);
        scene.Destroy(copy);
        scene.Step(0.02f);
        EXPECT_FALSE(live);
        EXPECT_EQ(BlockPool::CachedBlocks(), warm - 1) << "a handle keeps its target's block";
    }
    EXPECT_EQ(BlockPool::CachedBlocks(), warm) << "and the last one gone gives it back";

    // A handle keeps its target's block from being handed out again, so it can never read a
    // later copy made in the same place.
    std::vector<Handle<GameObject>> old;
    for (int i = 0; i < 4; ++i) {
        GameObject& c = scene.Instantiate(*tmpl, nullptr);
        old.emplace_back(&c);
        scene.Destroy(c);
        scene.Step(0.02f);
    }
    GameObject& fresh = scene.Instantiate(*tmpl, nullptr);
    Handle<GameObject> freshHandle(&fresh);
    for (const auto& h : old) {
        EXPECT_FALSE(h);
        EXPECT_FALSE(h == freshHandle);
    }
    EXPECT_TRUE(freshHandle);
}

}  // namespace
