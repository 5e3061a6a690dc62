// Latency of KeyValueStore::Save with 50 changed keys, on a real SQLite file (synchronous=FULL).
// Goal: median under 5 ms. Run: build/bench/store_bench
// Time is the mean Save of a repetition; the counters p50_ms and worst_ms are the median and the
// slowest single Save of it, and the "max" aggregate row gives the worst over all repetitions.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

void BM_Save50ChangedKeys(benchmark::State& state) {
    const int storeSize = static_cast<int>(state.range(0));
    constexpr int Changed = 50;
    bench::TempFolder folder("crema-store-bench");
    engine::KeyValueStore store((folder.Path() / "prefs.sqlite").string());
    std::vector<std::string> keys;
    for (int i = 0; i < storeSize; ++i) {
        keys.push_back("Key" + std::to_string(i));
        store.SetString(keys.back(), "initial value " + std::to_string(i));
    }
    store.Save();

    std::vector<double> latencies;
    latencies.reserve(static_cast<size_t>(state.max_iterations));
    int round = 0;
    for (auto _ : state) {
        // A mix of the game's kinds of value: money as text, counters, timers.
        for (int i = 0; i < Changed; ++i) {
            const std::string& key = keys[static_cast<size_t>((round * Changed + i) % storeSize)];
            switch (i % 3) {
            case 0: store.SetInt(key, round * 1000 + i); break;
            case 1: store.SetFloat(key, static_cast<float>(round) + 0.5f); break;
            default: store.SetString(key, "1234567890123456789" + std::to_string(round)); break;
            }
        }
        ++round;
        const auto start = std::chrono::steady_clock::now();
        store.Save();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        latencies.push_back(seconds);
    }
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_ms"] = benchmark::Counter(latencies[latencies.size() / 2] * 1e3);
    state.counters["worst_ms"] = benchmark::Counter(latencies.back() * 1e3);
}

BENCHMARK(BM_Save50ChangedKeys)
    ->ArgName("keys")
    ->Arg(50)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(10)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
