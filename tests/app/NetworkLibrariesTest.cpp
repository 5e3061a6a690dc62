// The real crema program maps libcurl (and the dozens of libraries behind it) only in a run that
// talks to the network: the dynamic loader's own account of what it loaded says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/LoopbackServer.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(NetworkLibrariesTest, LibcurlIsMappedOnlyInARunWithAServicesAddress) {
    LoopbackServer server;
    server.Start();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool network;
    };
    const std::vector<Case> cases = {
        {"no services address", {}, false},
        {"services on loopback", {"--services-url", "http://127.0.0.1:" + std::to_string(server.port())}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apptest::TempFolder folder;
        // LD_DEBUG_OUTPUT keeps the loader's lines apart from the game's own, one file a process.
        std::string cmd = "LD_DEBUG=files LD_DEBUG_OUTPUT='" + (folder / "ld") + "' '" + CREMA_BINARY +
                          "' --headless --frames 3 --data-dir '" + (folder / "data") + "'";
        for (const std::string& a : c.args) cmd += " '" + a + "'";
        cmd += " >/dev/null 2>'" + (folder / "err.txt") + "'";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << apptest::TempFolder::Read(folder / "err.txt");

        std::string loaded;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().rfind("ld.", 0) == 0) loaded += apptest::TempFolder::Read(entry.path());
        }
        ASSERT_NE(loaded.find("file=libSDL2"), std::string::npos) << "the loader's account is there";
        EXPECT_EQ(loaded.find("libcurl.so") != std::string::npos, c.network);
        EXPECT_EQ(loaded.find("libcrema-http.so") != std::string::npos, c.network);
    }
}

}  // namespace
