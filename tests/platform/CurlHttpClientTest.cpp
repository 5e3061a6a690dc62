/*
 * Drives the libcurl client against a real server on the loopback interface. Send starts a request
 * and returns its id; WaitForActivity sleeps until there is work, and Poll moves the transfers on
 * and runs the completions, so a test keeps polling until its condition holds. The server can hold
 * answers back until ReleaseHeld, which lets several be ready before the next Poll and so shows
 * the limits on one poll's time and completions. The last tests await answers from tasks in a
 * scene.
 */
#include "platform/curl/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "../engine/SceneServices.h"
#include "LoopbackServer.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;

// A port that takes connections and never answers: the kernel completes the handshake into the
// backlog, nobody accepts or reads.
class SilentPort {
public:
    // The zeroed address asks for port 0, so the kernel picks a free port at bind; getsockname can
    // tell which one only after that.
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on which nothing listens: bound, then closed.
int ClosedPort() {
    // The port number is copied out before p is destroyed on return, which closes the socket.
    SilentPort p;
    return p.port();
}

// Members are destroyed in reverse order, so the client goes before the server it talks to, and
// the services with the log outlast both.
class CurlHttpClientTest : public ::testing::Test {
protected:
    enginetest::SceneServices services;
    LoopbackServer server;
    platform::CurlHttpClient client;

    void SetUp() override {
        auto& s = server.server();
        s.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
        // No length announced: the cap has to stop the bytes as they come.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again with the growing offset until it says done: ten parts
            // of 500 bytes make up the 5000.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 5000) {
                    sink.done();
                    return true;
                }
                const std::string part(500, 'y');
                return sink.write(part.data(), part.size());
            });
        });
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 256) {
                    sink.done();
                    return true;
                }
                // The offset doubles as the byte's value, so the body runs from 0 to 255.
                const char byte = static_cast<char>(offset);
                return sink.write(&byte, 1);
            });
        });
        s.Get(R"(/hop/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            // The number in the path counts down to 0, so /hop/n costs exactly n redirects.
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("landed", "text/plain");
            } else {
                res.set_redirect(server.Url("/hop/" + std::to_string(left - 1)));
            }
        });
        s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/file"); });
        // Another scheme of the web is refused too: an address never changes its scheme on the way.
        s.Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("https://127.0.0.1:" + std::to_string(server.port()) + "/text");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        s.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("answer " + std::string(req.matches[1]), "text/plain");
        });
        // Answers only once the test lets them go, so that all of them arrive at once.
        s.Get(R"(/held/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            WaitForRelease();
            res.set_content("answer " + std::string(req.matches[1]), "text/plain");
        });
        // More than the sockets hold: its socket stays ready for as long as the client reads.
        s.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
            WaitForRelease();
            // Here the length is announced. Pieces of 64 KiB are sent until the 32 MiB are
            // through, the last cut to what is left.
            res.set_content_provider(StreamBytes, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                const std::string part(std::min<size_t>(64 * 1024, StreamBytes - offset), 's');
                return sink.write(part.data(), part.size());
            });
        });
        // Runs once the answer is written: the bytes then wait in the client's socket.
        s.set_logger([this](const httplib::Request&, const httplib::Response&) { ++answered_; });
        // A held request keeps its worker thread while it waits. The pool must therefore have more
        // threads than a test holds requests, at most ten here, or the rest would not be served
        // until the first ones were let go. The server takes ownership of the pool.
        s.new_task_queue = [] { return new httplib::ThreadPool(32); };
        server.Start();
    }
    // Frees handlers still waiting when a test ends early; they would otherwise block their server
    // threads for good.
    void TearDown() override { ReleaseHeld(); }

    // Runs on a server thread. The condition is tested under the lock, so a release that came
    // first is not missed, and requests that arrive after the release pass straight through.
    void WaitForRelease() {
        std::unique_lock lock(holdMutex_);
        holdChanged_.wait(lock, [this] { return !holding_; });
    }
    void ReleaseHeld() {
        {
            // The flag changes under the lock so that no waiter can test it and then miss the
            // wake-up. A second call, as from TearDown after SendHeld, changes nothing.
            std::lock_guard lock(holdMutex_);
            holding_ = false;
        }
        holdChanged_.notify_all();
    }

    // Sends /held/0 .. /held/(n-1) through c, waits until every request in flight on c reached the
    // server, lets the answers go and returns once each /held answer sits unread in its socket.
    // Each completion appends its number to order.
    void SendHeld(platform::CurlHttpClient& c, int n, std::vector<int>& order, std::vector<engine::HttpClient::RequestId>* ids = nullptr) {
        for (int i = 0; i < n; ++i) {
            // i is copied into the callback, while order is held by reference and must last until
            // the completions have run.
            const auto id = c.Send({.url = server.Url("/held/" + std::to_string(i))}, [&order, i](const HttpResponse& r) {
                EXPECT_EQ(r.Text(), "answer " + std::to_string(i));
                order.push_back(i);
            });
            if (ids) ids->push_back(id);
        }
        // Targets lists what the server has seen and InFlight what is still open, so the two match
        // only if no request sent earlier has completed. A /stream request already under way
        // counts on both sides.
        ASSERT_TRUE(PollUntil(c, [&] { return server.Targets().size() == c.InFlight(); }));
        ASSERT_TRUE(order.empty());
        ReleaseHeld();
        // Sleeps instead of polling: a Poll here would take in answers that the caller wants to
        // find unread. /stream does not disturb the count, since its answer cannot be written out
        // in full while nobody reads it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (answered_ < n && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(answered_, n);
    }

    // Polls as the I/O phase would, until the condition holds; bounded, since libcurl counts real time.
    template <class F>
    static bool PollUntil(platform::CurlHttpClient& c, F done, double seconds = 10) {
        // The condition is tested before the first wait, so one that already holds returns at
        // once. False means that the time ran out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            c.WaitForActivity(20);
            c.Poll();
        }
        return true;
    }
    template <class F>
    bool PollUntil(F done, double seconds = 10) {
        return PollUntil(client, done, seconds);
    }

    // Polls without waiting until nothing is in flight; how many completions ran in each poll.
    static std::vector<int> PollsUntilIdle(platform::CurlHttpClient& c, const std::vector<int>& order) {
        std::vector<int> perPoll;
        // The count of polls is capped so that a client that never goes idle ends the loop;
        // callers then see the requests still in flight.
        for (int i = 0; i < 10000 && c.InFlight() > 0; ++i) {
            const size_t before = order.size();
            c.Poll();
            perPoll.push_back(static_cast<int>(order.size() - before));
        }
        return perPoll;
    }

    static constexpr size_t StreamBytes = 32 * 1024 * 1024;
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    // Starts true and turns false once, so a test has one release.
    bool holding_ = true;
    // Atomic because the logger adds to it on server threads while the test thread reads it.
    std::atomic<int> answered_{0};

    // Turns the callback into a return value by polling until it has run. When the time runs out,
    // the test is marked as failed and an empty response is returned, so that the unset optional
    // is not read.
    HttpResponse Fetch(HttpRequest request) {
        std::optional<HttpResponse> result;
        client.Send(std::move(request), [&](const HttpResponse& r) { result = r; });
        EXPECT_FALSE(result) << "a completion never runs inside Send";
        EXPECT_TRUE(PollUntil([&] { return result.has_value(); }));
        return result.value_or(HttpResponse{});
    }
    HttpResponse Fetch(const std::string& url) { return Fetch(HttpRequest{.url = url}); }

    bool WarningLogged(const std::string& part) const { return services.Logged(engine::LogLevel::Warning, part); }
};

TEST_F(CurlHttpClientTest, TextAndByteAnswers) {
    const HttpResponse text = Fetch(server.Url("/text?a=1&b=two"));
    EXPECT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.Text(), "hello");
    // The query must reach the server whole, although log lines leave it out.
    EXPECT_EQ(server.Targets().back(), "/text?a=1&b=two");

    // Sent one byte at a time, every byte value, NULs included.
    const HttpResponse bytes = Fetch(server.Url("/bytes"));
    ASSERT_TRUE(bytes.ok) << bytes.error;
    ASSERT_EQ(bytes.Bytes().size(), 256u);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(bytes.Bytes()[i], i);
    // Requests that succeed write no log line.
    EXPECT_TRUE(services.log->Entries().empty());
}

// The status shows how far a request got: 0 when no answer came, 302 when a redirect was refused,
// 200 when the body grew past the cap. httpError is set only for a complete answer with an error
// status, here the 404.
TEST_F(CurlHttpClientTest, FailuresAreErrorResultsWithALogLine) {
    SilentPort silent;
    struct Case {
        const char* name;
        HttpRequest request;
        bool httpError;
        long status;
        std::string reason;   // part of the error text
    };
    // Made by a function, not designated initialisers in the table: g++ 12 at -O3 takes the
    // latter's strings for uninitialised.
    const auto Req = [](std::string url, size_t maxBytes, int maxRedirects, double totalSeconds) {
        HttpRequest r;
        r.url = std::move(url);
        r.maxBytes = maxBytes;
        r.maxRedirects = maxRedirects;
        r.totalTimeoutSeconds = totalSeconds;
        return r;
    };
    // /hop/4 needs one redirect more than the three allowed. The text "onnect" matches the word
    // with a capital or a small c, and the last address carries a query so that the check on the
    // log line has something to find.
    const std::vector<Case> cases = {
        {"404", Req(server.Url("/missing"), HttpRequest::TextCap, 3, 30), true, 404, "HTTP status 404"},
        {"announced length past the cap", Req(server.Url("/big"), 1000, 3, 30), false, 200, "larger than 1000 bytes"},
        {"streamed past the cap", Req(server.Url("/big-chunked"), 1000, 3, 30), false, 200, "larger than 1000 bytes"},
        {"too many redirects", Req(server.Url("/hop/4"), HttpRequest::TextCap, 3, 30), false, 302, "redirect"},
        {"redirect to ftp", Req(server.Url("/to-ftp"), HttpRequest::TextCap, 3, 30), false, 302, "ftp"},
        {"redirect from http to https", Req(server.Url("/to-https"), HttpRequest::TextCap, 3, 30), false, 302, "\"https\""},
        {"redirect to file", Req(server.Url("/to-file"), HttpRequest::TextCap, 3, 30), false, 302, "file"},
        {"ftp address", Req("ftp://127.0.0.1/file", HttpRequest::TextCap, 3, 30), false, 0, "only http and https"},
        {"file address", Req("file:///etc/passwd", HttpRequest::TextCap, 3, 30), false, 0, "only http and https"},
        {"no scheme", Req("127.0.0.1/text", HttpRequest::TextCap, 3, 30), false, 0, "only http and https"},
        {"nobody listens", Req("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", HttpRequest::TextCap, 3, 30), false, 0, "onnect"},
        {"never answers", Req("http://127.0.0.1:" + std::to_string(silent.port()) + "/x?secret=1", HttpRequest::TextCap, 3, 0.3), false, 0, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that exactly one line can be demanded below.
        services.log->Clear();
        const HttpResponse r = Fetch(c.request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.httpError, c.httpError);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // A failure hands on no body, neither the part received before the cap nor the page sent
        // with the 404.
        EXPECT_TRUE(r.body.empty());
        ASSERT_EQ(services.log->Entries().size(), 1u);
        const std::string& line = services.log->Entries()[0].line;
        EXPECT_NE(line.find(r.error), std::string::npos) << line;
        EXPECT_EQ(line.find('?'), std::string::npos) << "the query stays out of the log: " << line;
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(CurlHttpClientTest, RedirectsWithinTheLimitAreFollowed) {
    // Three hops with a limit of three: the limit is the number of redirects that are still
    // followed. finalUrl then names the address that answered, not the one asked for.
    const HttpResponse r = Fetch(HttpRequest{.url = server.Url("/hop/3"), .maxRedirects = 3});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.Text(), "landed");
    EXPECT_EQ(r.finalUrl, server.Url("/hop/0"));
}

TEST_F(CurlHttpClientTest, ManyInFlightEachGetTheirOwnAnswerAndCancelledOnesNone) {
    std::vector<std::string> answers(20);
    std::vector<engine::HttpClient::RequestId> ids;
    for (int i = 0; i < 20; ++i) {
        // Each callback writes to its own slot of a vector that already has its full size, so a
        // mixed-up answer shows at the wrong index.
        ids.push_back(client.Send({.url = server.Url("/echo/" + std::to_string(i))},
                                  [&answers, i](const HttpResponse& r) { answers[i] = r.ok ? r.Text() : "failed"; }));
    }
    // Nothing has been polled yet, so no request can have finished.
    EXPECT_EQ(client.InFlight(), 20u);
    client.Cancel(ids[7]);
    client.Cancel(ids[7]);     // twice, and an unknown id: ignored
    client.Cancel(999999);
    ASSERT_TRUE(PollUntil([&] { return client.InFlight() == 0; }));
    // The cancelled slot must still be empty: a completion that reported a failure would have
    // written "failed" there.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(answers[i], i == 7 ? "" : "answer " + std::to_string(i)) << i;
}

TEST_F(CurlHttpClientTest, ACompletionMaySendTheNextRequest) {
    std::vector<std::string> got;
    client.Send({.url = server.Url("/echo/1")}, [&](const HttpResponse& first) {
        got.push_back(first.Text());
        // This Send happens while Poll is running completions, so the client has to accept a new
        // request in the middle of that.
        client.Send({.url = server.Url("/echo/2")}, [&](const HttpResponse& second) { got.push_back(second.Text()); });
    });
    ASSERT_TRUE(PollUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{"answer 1", "answer 2"}));
}

// Covers two states a request can be in when the client goes: waiting on its socket after a Poll,
// and refused for its scheme with the failure still to be reported. The flag lives outside the
// block so that a call from the destructor would be seen.
TEST_F(CurlHttpClientTest, DestroyedWithRequestsInFlightRunsNoCallback) {
    SilentPort silent;
    bool called = false;
    {
        platform::CurlHttpClient local;
        local.Send({.url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/"}, [&](const HttpResponse&) { called = true; });
        local.Poll();
        local.Send({.url = "gopher://x/"}, [&](const HttpResponse&) { called = true; });   // its failure not yet reported
    }
    EXPECT_FALSE(called);
}

// The second constructor argument is the time one Poll may spend, the third the most completions
// it may run. With 100 allowed completions for ten answers, only the time budget holds these polls
// back.
TEST_F(CurlHttpClientTest, ASpentBudgetEndsThePollAndLaterPollsTakeInTheRest) {
    // A budget of nothing: every poll serves one socket, the least it may.
    platform::CurlHttpClient budgeted(nullptr, std::chrono::microseconds(0), 100);
    std::vector<int> order;
    SendHeld(budgeted, 10, order);
    const std::vector<int> perPoll = PollsUntilIdle(budgeted, order);
    EXPECT_EQ(budgeted.InFlight(), 0u);
    ASSERT_EQ(order.size(), 10u);
    // Sorted because this test asks that every answer arrives once, not in which order the sockets
    // are served.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(order[i], i);
    // One socket a poll carries one answer: ten ready answers need ten polls.
    for (size_t i = 0; i < perPoll.size(); ++i) EXPECT_LE(perPoll[i], 1) << "poll " << i;
}

TEST_F(CurlHttpClientTest, CompletionsPastTheLimitRunInLaterPollsInRequestOrder) {
    // A second is ample for ten short answers, so here the limit of three completions is what ends
    // a poll.
    platform::CurlHttpClient limited(nullptr, std::chrono::seconds(1), 3);
    std::vector<int> order;
    SendHeld(limited, 10, order);
    limited.Poll();   // takes in all ten answers, runs the first three completions
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Finished answers are waiting: a stepped run must not sleep on its sockets.
    const auto before = std::chrono::steady_clock::now();
    // The check below allows five seconds and the wait asks for ten, so a client that slept its
    // full time would fail.
    limited.WaitForActivity(10000);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // Seven completions are left after the first three, which makes polls of 3, 3 and 1.
    EXPECT_EQ(PollsUntilIdle(limited, order), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(CurlHttpClientTest, ASocketThatStaysReadyDoesNotHoldUpTheOthers) {
    // With no time budget each poll serves a single socket, so the small answer gets its turn only
    // if the client does not go back to the busy socket every time.
    platform::CurlHttpClient budgeted(nullptr, std::chrono::microseconds(0), 100);
    std::optional<HttpResponse> big;
    const auto bigId = budgeted.Send({.url = server.Url("/stream"), .maxBytes = HttpRequest::VideoCap},
                                     [&](const HttpResponse& r) { big = r; });
    // Its socket opens first: it takes the lower number, which a plain walk in order always serves first.
    ASSERT_TRUE(PollUntil(budgeted, [&] { return server.Targets().size() == 1; }));
    std::vector<int> order;
    SendHeld(budgeted, 1, order);   // both answers start together
    // Stops as soon as either request ends, so the checks after it show which one came first.
    ASSERT_TRUE(PollUntil(budgeted, [&] { return !order.empty() || big; }));
    EXPECT_EQ(order, std::vector<int>{0});
    EXPECT_FALSE(big) << "the small answer waited for the whole download";
    // The Poll after this must cope with a socket that had data waiting for a request that is
    // gone, and must not run its callback.
    budgeted.Cancel(bigId);   // mid-stream, its socket ready
    budgeted.Poll();
    EXPECT_EQ(budgeted.InFlight(), 0u);
    EXPECT_FALSE(big);
}

TEST_F(CurlHttpClientTest, ACompletionMayCancelRequestsWhoseAnswersAreReady) {
    // One socket and one completion per poll, so the other held answers are still outstanding when
    // the first completion has run.
    platform::CurlHttpClient budgeted(nullptr, std::chrono::microseconds(0), 1);
    std::vector<int> order;
    std::vector<engine::HttpClient::RequestId> ids;
    bool cancelled = false;
    std::optional<HttpResponse> later;
    SendHeld(budgeted, 4, order, &ids);
    // The first completion cancels the others, read or not, and sends one more: its socket may
    // take the number of one just closed.
    ASSERT_TRUE(PollUntil(budgeted, [&] {
        // Runs between polls, once the first answer is in; the flag keeps it to one time. ids also
        // holds the request that has finished, and cancelling that one has no effect.
        if (!order.empty() && !cancelled) {
            cancelled = true;
            for (auto id : ids) budgeted.Cancel(id);
            budgeted.Send({.url = server.Url("/echo/9")}, [&](const HttpResponse& r) { later = r; });
        }
        return later.has_value();
    }));
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(later->Text(), "answer 9");
    EXPECT_TRUE(PollUntil(budgeted, [&] { return budgeted.InFlight() == 0; }));
    // One more poll after the client is idle, so that a cancelled answer still queued would show
    // up in order.
    budgeted.Poll();
    EXPECT_EQ(order.size(), 1u);
}

// In the second case the socket never has anything to read, so only the 0.2 s limit can end the
// transfer. WaitForActivity must therefore cut its sleep short for libcurl's timer as well as for
// sockets.
TEST_F(CurlHttpClientTest, WaitingForActivityEndsWithAnAnswerOrATimeLimit) {
    SilentPort silent;
    struct Case {
        const char* name;
        HttpRequest request;
        bool ok;
    };
    const auto Req = [](std::string url, double totalSeconds) {
        HttpRequest r;
        r.url = std::move(url);
        r.totalTimeoutSeconds = totalSeconds;
        return r;
    };
    const std::vector<Case> cases = {
        {"an answer comes", Req(server.Url("/echo/1"), 30), true},
        {"libcurl's timer ends a silent transfer", Req("http://127.0.0.1:" + std::to_string(silent.port()) + "/", 0.2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HttpResponse> result;
        client.Send(c.request, [&](const HttpResponse& r) { result = r; });
        const auto start = std::chrono::steady_clock::now();
        // Each wait would last ten seconds if it missed what it waits for.
        for (int i = 0; i < 100 && !result; ++i) {
            // A wait may end before the request is finished, for instance on the connect, so wait
            // and poll are repeated until there is a result.
            client.WaitForActivity(10000);
            client.Poll();
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) break;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ok, c.ok) << result->error;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST_F(CurlHttpClientTest, ReachabilityIsARealConnect) {
    // Optionals tell an answer of false from no answer yet; the condition below tests that all
    // three have come, not what they say. An address with another scheme counts as unreachable and
    // is reported through the callback too.
    std::optional<bool> up, down, bad;
    client.CheckReachable(server.Url("/"), 2, [&](bool r) { up = r; });
    client.CheckReachable("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 2, [&](bool r) { down = r; });
    client.CheckReachable("file:///", 2, [&](bool r) { bad = r; });
    ASSERT_TRUE(PollUntil([&] { return up && down && bad; }));
    EXPECT_TRUE(*up);
    EXPECT_FALSE(*down);
    EXPECT_FALSE(*bad);
    EXPECT_TRUE(server.Targets().empty()) << "a reachability check sends no request";
}

// Tasks wait for answers in the frame loop: the client is polled in the scene's I/O phase.
class Fetcher : public engine::ComponentOf<Fetcher> {
public:
    std::optional<HttpResponse> result;
    // Counts how often the task got past its await; 1 means that it was resumed exactly once.
    int stepsAfter = 0;
    // The address is taken by value because the task goes on after the caller's argument is gone;
    // a reference would dangle once the task is suspended.
    engine::Task Fetch(std::string url) {
        engine::HttpRequest request{.url = std::move(url)};
        result = co_await engine::HttpClient::Get(std::move(request));
        ++stepsAfter;
    }
};

TEST_F(CurlHttpClientTest, TasksAwaitAnswersInTheFrameLoop) {
    // Puts the fixture's client in the slot that HttpClient::Get uses, for the length of this
    // test.
    engine::ServiceSlot<engine::HttpClient>::Scoped installed(client);
    engine::Scene& scene = *services.scene;
    scene.AddIoPoll([this] { client.Poll(); });
    Fetcher& f = scene.CreateObject("Fetcher").AddComponent<Fetcher>();
    scene.Start();

    f.StartCoroutine(f.Fetch(server.Url("/echo/5")));
    ASSERT_TRUE(PollUntil([&] {
        // The scene is stepped inside the condition, so the frame loop runs in turn with the
        // waiting and polling of PollUntil.
        scene.Step(0.02f);
        return f.result.has_value();
    }));
    EXPECT_TRUE(f.result->ok);
    EXPECT_EQ(f.result->Text(), "answer 5");
    EXPECT_EQ(f.stepsAfter, 1);

    // A task stopped while it waits takes its request with it.
    SilentPort silent;
    Fetcher& g = scene.CreateObject("Other").AddComponent<Fetcher>();
    engine::TaskHandle h = g.StartCoroutine(g.Fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/"));
    scene.Step(0.02f);
    EXPECT_EQ(client.InFlight(), 1u);
    // Stopping the task cancels its request. The silent port would otherwise keep it in flight
    // until its time limit, well past the next step.
    h.Stop();
    scene.Step(0.02f);
    EXPECT_EQ(client.InFlight(), 0u);
    EXPECT_FALSE(g.result);
}

TEST(HttpClientAwaitTest, WithoutAClientTheAnswerIsAnErrorAtOnce) {
    enginetest::SceneServices services;
    // An empty pointer in the slot hides any client installed before, for as long as this scope
    // lasts.
    engine::ServiceSlot<engine::HttpClient>::Scoped none(std::shared_ptr<engine::HttpClient>{});
    Fetcher& f = services.scene->CreateObject("Fetcher").AddComponent<Fetcher>();
    services.scene->Start();
    f.StartCoroutine(f.Fetch("http://127.0.0.1/"));
    // Checked without a Step or a Poll: the task runs as soon as it is started, and with no client
    // its await has an answer at once, so it finishes inside StartCoroutine.
    ASSERT_TRUE(f.result);
    EXPECT_FALSE(f.result->ok);
    EXPECT_FALSE(f.result->error.empty());
}

}  // namespace
