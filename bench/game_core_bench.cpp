// Cost of the game core's hot and durable paths.
// - DigitFormat::Short, called once per frame by the money counter: time per call over a mix of
//   amounts, and heap allocations per call (only the result string may allocate).
// - CoffeeFactoryLoader::SaveProgress of the 30-record factory to a real file in a temp folder
//   (temp file, fsync, rename, folder fsync), as after every upgrade.
// Run: build/bench/game_core_bench
// Each repetition's counters p50_* and worst_* are the median and the slowest single call of it;
// the "max" aggregate row gives the worst over all repetitions.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/DigitFormat.h"
#include "game/State/FactoryRecord.h"
#include "engine/services/Host.h"
#include "engine/services/Log.h"

// Counts heap allocations of the whole program, to show what Short allocates.
namespace {
std::atomic<long> g_allocations{0};
}

// GCC takes free() inside a replaced operator delete for a mismatch; here it is the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

void BM_DigitFormatShort(benchmark::State& state) {
    // What the counter, the buttons and the offers show: whole dollars, k, m, b, huge.
    const double amounts[] = {0,         999.99,       12345.6,     99999,         100000.5,        123456,
                              999999,    2500000,      47812345.67, 1000000000,    1500000000,      7.3e11,
                              1e15,      3.4e18,       250,         64000,         183250.25,       9.99e8};
    constexpr std::size_t count = sizeof amounts / sizeof amounts[0];
    std::size_t i = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        std::string text = DigitFormat::Short(amounts[i]);
        benchmark::DoNotOptimize(text.data());
        i = i + 1 == count ? 0 : i + 1;
    }
    const long allocations = g_allocations.load() - allocationsBefore;
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_DigitFormatShort)->Repetitions(10)->ComputeStatistics("max", [](const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
});

void BM_SaveProgress30Records(benchmark::State& state) {
    bench::TempFolder folder("crema-core-bench");
    const auto previousSink = engine::Log::SetSink(std::make_shared<bench::NullLogSink>());
    // The run's host: the loader's record is the one it installs, gone with it.
    engine::Host host;
    host.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    CoffeeFactoryLoader::Reset();
    CoffeeFactoryLoader::SetPath((folder.Path() / "CoffeeFactory").string());
    const auto factory = CoffeeFactoryLoader::ReadFile();
    // A factory in mid game: every stage open, levels of two and three digits.
    for (auto& machine : factory->coffeeMachines) {
        machine->state = Assets::Scripts::Model::CoffeeMachineState::Opened;
        machine->revenueLevel = 57;
        machine->conveyorLevel = 100;
        machine->productionLevel = 43;
        machine->reloadLevel = 12;
    }

    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t stage = 0;
    for (auto _ : state) {
        auto& machine = factory->coffeeMachines[stage];
        machine->revenueLevel += 1;   // an upgrade
        stage = (stage + 1) % factory->coffeeMachines.size();
        const auto start = std::chrono::steady_clock::now();
        CoffeeFactoryLoader::SaveProgress(machine);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        latencies.push_back(seconds);
    }
    CoffeeFactoryLoader::Reset();
    engine::Log::SetSink(previousSink);
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_ms"] = benchmark::Counter(latencies[latencies.size() / 2] * 1e3);
    state.counters["worst_ms"] = benchmark::Counter(latencies.back() * 1e3);
}

BENCHMARK(BM_SaveProgress30Records)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
