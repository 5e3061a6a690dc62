/*
 * Checks an HTTP client that loads its real implementation from a module when it is first needed.
 * One test gives it folders where loading fails in three ways, and expects each request to
 * complete with an error from Poll and the log to get a single warning. The other uses the built
 * module against a local server and checks that answers, cancellation and warnings come through.
 * Both drive the client the same way: send, confirm that no completion has run yet, then poll
 * until nothing is in flight.
 */
#include "platform/LazyHttpClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../engine/SceneServices.h"
#include "LoopbackServer.h"
#include "engine/services/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpRequest;
using engine::HttpResponse;

class LazyHttpClientTest : public ::testing::Test {
protected:
    enginetest::SceneServices services;
    fs::path folder;

    LazyHttpClientTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("crema-lazy-http-" + std::to_string(::getpid()) + "-" + info->name());
        fs::create_directories(folder);
    }
    ~LazyHttpClientTest() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    size_t Warnings() const {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum is the number of warnings; entries of other
        // levels do not count.
        for (const auto& e : services.log->Entries()) n += e.level == engine::LogLevel::Warning;
        return n;
    }
};

// A module that is missing, is not a shared object, or is another module under our name.
TEST_F(LazyHttpClientTest, WithoutTheModuleEveryRequestFailsInTheNextPollWithOneLogLine) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        std::string reason;   // part of the error and of the log line
    };
    // The second reason stops after the colon because the loader's own text follows. The third
    // case copies a real shared object, so loading works and only the lookup of the entry point
    // fails.
    const std::vector<Case> cases = {
        {"not found", [](const fs::path&) {}, "libcrema-http.so cannot be loaded (not found)"},
        {"not a shared object",
         [](const fs::path& f) { std::ofstream(f / "libcrema-http.so") << "not an ELF file"; },
         "libcrema-http.so cannot be loaded: "},
        {"no entry point", [](const fs::path& f) { fs::copy_file(CREMA_VIDEO_MODULE, f / "libcrema-http.so"); },
         "libcrema-http.so has no entry point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture and its log live through all the cases, so without this the count of one
        // warning would fail from the second case on.
        services.log->Clear();
        const fs::path here = folder / c.name;
        fs::create_directories(here);
        c.prepare(here);

        platform::LazyHttpClient client({here.string()});
        std::vector<HttpResponse> answers;
        std::vector<std::string> order;
        std::optional<bool> reachable;
        const auto first = client.Send({.url = "http://127.0.0.1:9/a"}, [&](const HttpResponse& r) {
            answers.push_back(r);
            order.push_back("a");
            // Sent from a completion: answered in the next poll, like any other request.
            client.Send({.url = "http://127.0.0.1:9/c"}, [&](const HttpResponse& r2) {
                answers.push_back(r2);
                order.push_back("c");
            });
        });
        const auto cancelled = client.Send({.url = "http://127.0.0.1:9/b"}, [&](const HttpResponse&) { order.push_back("b"); });
        client.CheckReachable("http://127.0.0.1:9/", 1, [&](bool r) { reachable = r; });
        EXPECT_NE(first, cancelled);
        EXPECT_TRUE(order.empty() && !reachable) << "a completion never runs inside Send";
        // Two requests and the reachability check are waiting. Cancelling b leaves two; the first
        // poll answers both, but the completion of a sends c, so one remains until the second
        // poll.
        EXPECT_EQ(client.InFlight(), 3u);
        client.Cancel(cancelled);
        client.Cancel(999);   // unknown: ignored

        client.Poll();
        // Neither b, which was cancelled, nor c, which was sent during this poll, may show up yet.
        EXPECT_EQ(order, std::vector<std::string>{"a"});
        ASSERT_TRUE(reachable.has_value());
        EXPECT_FALSE(*reachable);
        EXPECT_EQ(client.InFlight(), 1u);
        client.Poll();
        EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(client.InFlight(), 0u);
        for (const HttpResponse& r : answers) {
            EXPECT_FALSE(r.ok);
            // No server was reached, so this is not an HTTP error and there is no status; only the
            // error text tells the reason.
            EXPECT_FALSE(r.httpError);
            EXPECT_EQ(r.status, 0);
            EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        }
        // Requests a and c and the reachability check all failed by now, yet they share this one
        // warning.
        ASSERT_EQ(Warnings(), 1u) << "one line for the module, none for each request";
        EXPECT_TRUE(services.Logged(engine::LogLevel::Warning, c.reason));
    }
}

// The real module: loaded on first use, and what it does reaches the game as libcurl's client would.
TEST_F(LazyHttpClientTest, TheModuleIsLoadedOnFirstUseAndEverythingIsForwarded) {
    LoopbackServer server;
    server.server().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();

    // The client takes folders to search, so the file name is cut from the path of the built
    // module.
    platform::LazyHttpClient client({fs::path(CREMA_HTTP_MODULE).parent_path().string()});
    client.Poll();   // idle before anything was sent: nothing loads
    std::optional<HttpResponse> text, missing;
    std::optional<bool> reachable;
    bool cancelledRan = false;
    client.Send({.url = server.Url("/text")}, [&](const HttpResponse& r) { text = r; });
    client.Send({.url = server.Url("/missing?id=7")}, [&](const HttpResponse& r) { missing = r; });
    // Cancelled before any poll, so its completion must not run. Of the four calls here, three
    // stay in flight.
    client.Cancel(client.Send({.url = server.Url("/text")}, [&](const HttpResponse&) { cancelledRan = true; }));
    client.CheckReachable(server.Url("/"), 2, [&](bool r) { reachable = r; });
    EXPECT_FALSE(text || missing || reachable) << "a completion never runs inside Send";
    EXPECT_EQ(client.InFlight(), 3u);

    // Real network answers take a varying time, so the loop polls until all are in, with ten
    // seconds as the limit for a server that never answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.WaitForActivity(20);
        client.Poll();
    }
    // Stops the test if the deadline passed first, because the lines below read the optionals and
    // an empty one must not be dereferenced.
    ASSERT_TRUE(text && missing && reachable);
    EXPECT_TRUE(text->ok) << text->error;
    EXPECT_EQ(text->Text(), "hello");
    EXPECT_TRUE(missing->httpError);
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(*reachable);
    EXPECT_FALSE(cancelledRan);
    // The module's warnings go to the game's log, not to a log of the module's own.
    ASSERT_EQ(services.log->Entries().size(), 1u);
    // The request was for /missing?id=7, but the logged address ends before the query. The single
    // entry also shows that the successful, the cancelled and the reachability calls logged
    // nothing.
    EXPECT_EQ(services.log->Entries()[0].line, "web request GET " + server.Url("/missing") + " failed: HTTP status 404");
}

}  // namespace
