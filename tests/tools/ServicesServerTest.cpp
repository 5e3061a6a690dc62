// The local services server as tools/run.sh starts it: the real program on a loopback port.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The server started on a free port, its standard output going to a file.
class ServicesServerTest : public testing::Test {
protected:
    fs::path folder;
    pid_t pid = -1;
    std::string url;
    // Added to the server's command line by SetUp, so a derived fixture has to fill it in its
    // constructor, which GoogleTest runs before SetUp.
    std::vector<std::string> options;   // besides --port 0

    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so afterwards pattern holds the name of
        // the folder it made.
        std::string pattern = (fs::temp_directory_path() / "services-server-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        int err[2];
        ASSERT_EQ(::pipe(err), 0);
        const std::string out = (folder / "out.txt").string();
        std::vector<std::string> args = {CREMA_SERVICES_SERVER, "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
        // These pointers lead into the strings of args, so args must not change from here until
        // execv. The null entry ends the list, as execv requires.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // From here to _exit is the child process. It must end in execv or _exit: returning
            // would run the rest of the test a second time, in a copy of the process.
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(err[1], 2);
            ::execv(CREMA_SERVICES_SERVER, argv.data());
            ::_exit(127);
        }
        ::close(err[1]);
        // It says where it listens on stderr once it does.
        std::string line;
        // Reading one byte at a time takes nothing beyond the first line. The parent has closed
        // its own write end, so if the server dies before it prints a newline, read returns 0 and
        // the loop ends instead of waiting for ever.
        char c;
        while (::read(err[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(err[0]);
        const size_t at = line.find("http://");
        ASSERT_NE(at, std::string::npos) << line;
        url = line.substr(at);
    }
    // A pid above zero means the server still runs, because Stop sets it back to -1. The test
    // matters for more than tidiness: kill with -1 would signal every process the user may signal.
    void TearDown() override {
        if (pid > 0) Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Stops the server the way the run script does; what it printed.
    std::string Stop() {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The process has been reaped and its number may be reused, so TearDown must not signal it
        // again.
        pid = -1;
        // The server has to catch SIGTERM and exit with 0; being killed by the signal fails
        // WIFEXITED. The output is read only after the wait, when whatever the server flushes at
        // exit is in the file.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::ifstream in(folder / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ServicesServerTest, RequestLinesShowOnlyTheFirstFourCharactersOfTheAdvertisingId) {
    const std::string id = "5f0c9b2e-77d1-4e3a-9c6b-2a8d1f4e7b30";
    httplib::Client client(url);
    const std::string revenue = "/rt-revenue-api/?bundle=com.example.game&revenue=5E-05&idfa=" + id;
    const auto answer = client.Get(revenue);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    ASSERT_TRUE(client.Get("/rt-revenue-api/?idfa=" + id + "&bundle=x"));
    ASSERT_TRUE(client.Get("/cpm/com.example.game?campaignId=42&xidfa=" + id));   // not the id's field
    // The whole output is compared, so an extra line, a missing one or another order fails too.
    // The listening line is not in it, as that goes to stderr.
    EXPECT_EQ(Stop(), "GET /rt-revenue-api/?bundle=com.example.game&revenue=5E-05&idfa=5f0c...\n"
                      "GET /rt-revenue-api/?idfa=5f0c...&bundle=x\n"
                      "GET /cpm/com.example.game?campaignId=42&xidfa=" + id + "\n");
}

// A page served from another loopback port may read the answers only when its origin is allowed.
class ServicesServerOriginTest : public ServicesServerTest {
protected:
    // Nothing has to listen on this port: the test plays the browser and sends the origin as a
    // header.
    static constexpr const char* Page = "http://127.0.0.1:8771";
    ServicesServerOriginTest() { options = {"--allow-origin", Page}; }
};

TEST_F(ServicesServerOriginTest, OnlyTheAllowedPageMayReadTheAnswersAndPreflight) {
    httplib::Client client(url);
    struct Case {
        const char* method;
        const char* path;
        const char* origin;
        int status;
        // An absent header reads as an empty string through get_header_value, so "" in this column
        // matches an answer without it.
        const char* allowed;   // the answer's Access-Control-Allow-Origin, "" for none
    };
    const Case cases[] = {
        {"GET", "/rt-revenue-api/?bundle=x", Page, 200, Page},
        {"GET", "/no-such-path", Page, 404, Page},   // the page reads an error as one
        {"HEAD", "/", Page, 200, Page},   // the page's reachability check
        {"GET", "/rt-revenue-api/?bundle=x", "http://127.0.0.1:9999", 200, ""},
        {"GET", "/rt-revenue-api/?bundle=x", "", 200, ""},
        {"OPTIONS", "/ad/com.example.game", Page, 204, Page},
        {"OPTIONS", "/ad/com.example.game", "http://evil.example", 403, ""},
    };
    for (const Case& c : cases) {
        httplib::Request req;
        req.method = c.method;
        req.path = c.path;
        // An empty origin sends no Origin header at all, unlike a header with an empty value.
        if (*c.origin) req.set_header("Origin", c.origin);
        if (std::string(c.method) == "OPTIONS") req.set_header("Access-Control-Request-Method", "GET");
        const auto answer = client.send(req);
        ASSERT_TRUE(answer) << c.method << " " << c.path;
        EXPECT_EQ(answer->status, c.status) << c.method << " " << c.path << " from " << c.origin;
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), c.allowed) << c.method << " " << c.path << " from " << c.origin;
        // Among the cases only the allowed preflight expects 204, so the method list is checked
        // for that answer alone.
        if (answer->status == 204) {
            EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Methods"), "GET, HEAD");
        }
    }
}

// The base fixture leaves options empty, so this server runs without --allow-origin. has_header is
// used here because it tells a missing header from an empty one.
TEST_F(ServicesServerTest, WithoutAnAllowedOriginNoAnswerCarriesTheHeader) {
    httplib::Client client(url);
    const auto answer = client.Get("/rt-revenue-api/?bundle=x", {{"Origin", "http://127.0.0.1:8771"}});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
