// The web client's cost to a frame: the I/O phase with nothing in flight, and the longest poll
// while 50 requests to a loopback server are in flight.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/HttpService.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Host.h"
#include "engine/services/Log.h"
#include "platform/curl/CurlHttpClient.h"

namespace {

class NullSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

// The poll's own work, without the time the thread waited for a core on a busy machine.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The I/O phase of a frame in which no request runs: the run's service with a services address
// set (its reachability check not due) and its client idle.
void BM_IdleIoPhase(benchmark::State& state) {
    engine::Host host;
    host.Install<engine::LogSink>(std::make_shared<NullSink>());
    app::HttpService http(host, "http://127.0.0.1:9");
    // Let the start's reachability check end (nothing listens on the discard port).
    for (int i = 0; i < 1000 && engine::HttpClient::Current()->InFlight() > 0; ++i) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) http.Poll();
}
BENCHMARK(BM_IdleIoPhase);

// 50 requests in flight at once to a loopback server that answers each after a short wait with
// 32 KiB; every "frame" polls once. Reports the median and the longest poll.
void BM_FiftyInFlight(benchmark::State& state) {
    engine::Log::ScopedSink quiet(std::make_shared<NullSink>());
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    socket_t listening = -1;
    server.set_socket_options([&](socket_t sock) { listening = sock; });
    const std::string body(32 * 1024, 'z');
    server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        res.set_content(body, "application/octet-stream");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ::listen(listening, 256);   // the library's backlog of 5 would make 45 clients retry their SYN
    std::thread thread([&] { server.listen_after_bind(); });
    // HTTP_BENCH_URL points at a server in another process (a file of tools' services_server, say),
    // so that the server's threads do not share this process's allocator and scheduler slice.
    const char* outside = std::getenv("HTTP_BENCH_URL");
    const std::string url = outside ? outside : "http://127.0.0.1:" + std::to_string(port) + "/slow";

    platform::CurlHttpClient client;
    std::vector<double> polls, firstPolls, cpu;
    int failed = 0;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < 50; ++i) {
            client.Send({.url = url}, [&](const engine::HttpResponse& r) {
                ++done;
                failed += !r.ok;
            });
        }
        bool first = true;
        while (done < 50) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuSeconds();
            client.Poll();
            polls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpu.push_back(ThreadCpuSeconds() - cpuStart);
            if (first) firstPolls.push_back(polls.back());
            first = false;
            // A frame's other work, so polls come at a frame-like pace.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    while (!server.is_running()) std::this_thread::yield();
    server.stop();
    thread.join();
    std::sort(polls.begin(), polls.end());
    state.counters["polls"] = benchmark::Counter(static_cast<double>(polls.size()));
    state.counters["p50_us"] = benchmark::Counter(polls[polls.size() / 2] * 1e6);
    state.counters["p99_us"] = benchmark::Counter(polls[polls.size() * 99 / 100] * 1e6);
    state.counters["worst_ms"] = benchmark::Counter(polls.back() * 1e3);
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_worst_ms"] = benchmark::Counter(cpu.back() * 1e3);
    state.counters["first_poll_worst_ms"] = benchmark::Counter(*std::max_element(firstPolls.begin(), firstPolls.end()) * 1e3);
    state.counters["failed"] = benchmark::Counter(failed);
}
BENCHMARK(BM_FiftyInFlight)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
