// Cost of one raise of an event with 1, 10 and 100 component subscribers (time per raise).
// Run: build/bench/events_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/Events/Events.h"
#include "engine/core/Scene.h"

namespace {

// Measures what dispatching a static event costs as its subscriber list grows. Both benchmarks
// follow one path: MakeSubscribers fills a local scene with counters, each counter subscribes its
// handler to one event, and the timed loop does nothing but raise that event. The handlers only
// add to a member, so the time is mainly the dispatch itself.
class Counter : public engine::ComponentOf<Counter> {
public:
    int64_t calls = 0;
    void OnMoneyChanged() { ++calls; }
    // The +1 makes a stage whose value is 0 still change the sum.
    void OnCupMovingStarted(ResourceTypes type) { calls += static_cast<int32_t>(type) + 1; }
};

// The scene owns the counters, so the pointers are good only while it lives.
std::vector<Counter*> MakeSubscribers(engine::Scene& scene, int count) {
    std::vector<Counter*> counters;
    for (int i = 0; i < count; ++i) counters.push_back(&scene.CreateObject("Counter").AddComponent<Counter>());
    return counters;
}

void BM_RaiseNoPayload(benchmark::State& state) {
    engine::Scene scene;
    auto counters = MakeSubscribers(scene, static_cast<int>(state.range(0)));
    for (Counter* c : counters) Events::MoneyChanged.Subscribe(c, &Counter::OnMoneyChanged);
    for (auto _ : state) Events::MoneyChanged_Call();
    // front() needs at least one subscriber, which the smallest Arg, 1, provides.
    benchmark::DoNotOptimize(counters.front()->calls);
    // Items are handler calls, not raises: 1000 iterations with 10 subscribers count as 10,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseNoPayload)->Arg(1)->Arg(10)->Arg(100);

void BM_RaiseWithStage(benchmark::State& state) {
    engine::Scene scene;
    auto counters = MakeSubscribers(scene, static_cast<int>(state.range(0)));
    for (Counter* c : counters) Events::CupMovingStarted.Subscribe(c, &Counter::OnCupMovingStarted);
    for (auto _ : state) Events::CupMovingStarted_Call(ResourceTypes::Resource3);
    benchmark::DoNotOptimize(counters.front()->calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseWithStage)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
