#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "app/App.h"
#include "app/Options.h"

namespace apptest {

// A scene dump's objects by path.
using DumpObjects = std::map<std::string, nlohmann::json>;

inline DumpObjects ReadDump(const std::string& file) {
    DumpObjects objects;
    const nlohmann::json parsed = nlohmann::json::parse(TempFolder::Read(file));
    for (const auto& o : parsed["objects"]) objects[o["path"].get<std::string>()] = o;
    return objects;
}

// The game run in this process from a command line, to its end; its exit status.
inline int RunApp(const std::vector<std::string>& args) {
    app::Options options;
    std::string error;
    EXPECT_TRUE(app::ParseOptions(args, options, error)) << error;
    return app::App(options).Run();
}

// A finished run of the crema program.
struct ProgramRun {
    int status = -1;   // the exit status, -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// Runs the crema program to its end; what it printed is kept in out.txt and err.txt of the folder.
inline ProgramRun RunProgram(const TempFolder& folder, const std::vector<std::string>& args) {
    auto quoted = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string cmd = quoted(CREMA_BINARY);
    for (const auto& a : args) cmd += " " + quoted(a);
    cmd += " >" + quoted(folder / "out.txt") + " 2>" + quoted(folder / "err.txt");
    const int status = std::system(cmd.c_str());
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = TempFolder::Read(folder / "out.txt");
    run.err = TempFolder::Read(folder / "err.txt");
    return run;
}

}  // namespace apptest
