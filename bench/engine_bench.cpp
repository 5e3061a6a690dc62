// Frame-loop costs: task resumption, and template instantiation plus destruction.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

class Waiter : public ComponentOf<Waiter> {
public:
    long resumes = 0;
    Task Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

class Payload : public ComponentOf<Payload> {
public:
    float speed = 1;
    int level = 3;
};

// One frame with 10,000 tasks waiting a frame; reported per resumption.
void BM_FrameWith10000WaitingTasks(benchmark::State& state) {
    Scene scene;
    auto& o = scene.CreateObject("Waiters");
    auto& w = o.AddComponent<Waiter>();
    scene.Start();
    constexpr int kTasks = 10000;
    for (int i = 0; i < kTasks; ++i) w.StartCoroutine(w.Loop());
    scene.Step(1.0f / 60);   // warm the lists to their steady capacity
    for (auto _ : state) scene.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kTasks);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTasks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10000WaitingTasks);

// Instantiate a 20-object template (a component on each) and destroy it at the frame's end.
void BM_InstantiateAndDestroy20Objects(benchmark::State& state) {
    Scene scene;
    auto tmpl = Scene::CreateTemplate("Cup");
    GameObject* parent = tmpl.get();
    for (int i = 1; i < 20; ++i) {
        GameObject& child = Scene::CreateChild(i % 4 == 0 ? *tmpl : *parent, "Part" + std::to_string(i));
        child.AddComponent<Payload>();
        parent = &child;
    }
    tmpl->AddComponent<Payload>();
    auto& conveyor = scene.CreateObject("Conveyor");
    scene.Start();
    for (auto _ : state) {
        GameObject& cup = scene.Instantiate(*tmpl, &conveyor);
        scene.Destroy(cup);
        scene.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 20);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 20, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateAndDestroy20Objects);

}  // namespace

BENCHMARK_MAIN();
