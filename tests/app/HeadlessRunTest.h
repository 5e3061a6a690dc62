#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CremaRun.h"
#include "TempFolder.h"

namespace apptest {

// Headless runs of the crema program on one data folder, seeded, as a player's sessions one after
// another; out and err hold what the last run printed.
class HeadlessRunTest : public ::testing::Test {
protected:
    int Crema(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--headless", "--seed", "7", "--data-dir", data};
        all.insert(all.end(), args.begin(), args.end());
        ProgramRun run = RunProgram(folder, all);
        out = run.out;
        err = run.err;
        return run.status;
    }
    // `frames` frames with the input script; the last frame's objects by path.
    DumpObjects Play(const std::string& name, const std::string& script, int frames) {
        const std::string dump = folder / (name + ".json");
        EXPECT_EQ(Crema({"--frames", std::to_string(frames), "--input", folder.Write(name + ".txt", script), "--dump", dump}), 0)
            << err;
        return ReadDump(dump);
    }

    TempFolder folder;
    std::string data = folder / "data";
    std::string out, err;
};

}  // namespace apptest
