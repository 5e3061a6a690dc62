// The designer's check on the stage table: plays the real game scene headless with simulated players.
//   balance_sim [HOURS]                                   idle player, prints when each stage opened (3 h)
//   balance_sim --report DIR [--hours H] [--baseline DIR]  both players in parallel, writes DIR/index.html
//   balance_sim --clicks [HOURS]                          the active player's clicks without and with the
//                                                         buying aids (Ctrl-click), over half an hour
// Exit status: 0 done, 1 a run or the plots failed, 2 a bad command line.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tools/balance/BalanceReport.h"
#include "tools/balance/BalanceSim.h"

namespace {

// Turns a command line into one of three jobs: one idle run printed as a table of stage times, two
// active runs compared by clicks, or a pair of runs saved and plotted as a report. main picks the
// job, and the job's return value becomes the exit status. The printing jobs simulate in this
// process, while the report forks a child for each profile. Children hand their results back
// through files in the report folder, so the parent waits for them before it loads anything.
int Usage() {
    std::fprintf(stderr,
                 "usage: balance_sim [HOURS] | balance_sim --report DIR [--hours H] [--baseline DIR] | balance_sim --clicks [HOURS]\n");
    return 2;
}

// The whole text must be a number: "3h" fails because strtod stops at the h, and an empty text
// because nothing was read. Zero, negatives, NaN and anything above 720 hours are refused too. The
// output is overwritten even on refusal, so callers must not use it after false.
bool ParseHours(const char* text, double& hours) {
    char* end = nullptr;
    hours = std::strtod(text, &end);
    return end != text && *end == '\0' && hours > 0 && hours <= 24 * 30;
}

int PrintIdle(double hours) {
    const BalanceRun run = BalanceSim::Run(BalanceSim::Profile::Idle, hours);
    std::printf("after %.1f h: level %d, money %.0f\n", hours, run.levelAtEnd, run.moneyAtEnd);
    std::printf("stage  opened after (minutes)\n");
    for (size_t s = 0; s < run.stageOpenedAt.size(); ++s) {
        // A negative time marks a stage that never opened. Index 0 is stage 1, hence the s + 1 in
        // print.
        if (run.stageOpenedAt[s] < 0) {
            std::printf("%5zu  not yet\n", s + 1);
        } else {
            std::printf("%5zu  %.1f\n", s + 1, run.stageOpenedAt[s]);
        }
    }
    return 0;
}

int PrintClicks(double hours) {
    const BalanceRun plain = BalanceSim::Run(BalanceSim::Profile::Active, hours);
    // The 60 and false repeat the defaults just to reach the last parameter, so the two runs
    // differ in aids alone.
    const BalanceRun aided = BalanceSim::Run(BalanceSim::Profile::Active, hours, 60, false, true);
    std::printf("active player, %.2f h    clicks  upgrade clicks  level\n", hours);
    std::printf("one click a purchase  %8lld  %14lld  %5d\n", static_cast<long long>(plain.clicks),
                static_cast<long long>(plain.upgradeClicks), plain.levelAtEnd);
    std::printf("Ctrl-click            %8lld  %14lld  %5d\n", static_cast<long long>(aided.clicks),
                static_cast<long long>(aided.upgradeClicks), aided.levelAtEnd);
    return 0;
}

// Each profile in a child process of its own: the game's state is per process, and two cores halve the wait.
int Report(const std::string& folder, double hours, const std::string& baselineFolder) {
    const BalanceSim::Profile profiles[] = {BalanceSim::Profile::Idle, BalanceSim::Profile::Active};
    std::vector<pid_t> children;
    for (auto profile : profiles) {
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::perror("balance_sim: fork");
            return 1;
        }
        // The child must never leave this block: falling through would carry it on round the loop
        // to fork children of its own.
        if (pid == 0) {
            int code = 0;
            try {
                BalanceReport::Save(BalanceSim::Run(profile, hours), folder);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "balance_sim: the %s player stopped: %s\n", BalanceSim::Name(profile), e.what());
                code = 1;
            }
            // _exit skips the flushing of stdio buffers that a normal exit does, so buffered
            // output has to be pushed out first.
            std::fflush(nullptr);
            ::_exit(code);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        // waitpid stands first and ok last on purpose: with ok in front, one failed child would
        // short-circuit the wait for the next. A child killed by a signal fails WIFEXITED and
        // counts as failed.
        ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    std::vector<BalanceRun> runs, baseline;
    for (auto profile : profiles) {
        if (auto run = BalanceReport::Load(folder, BalanceSim::Name(profile))) {
            runs.push_back(*run);
        } else {
            ok = false;
        }
        if (!baselineFolder.empty()) {
            // A missing baseline is tolerated, unlike a missing run, so this vector can be shorter
            // than runs.
            if (auto run = BalanceReport::Load(baselineFolder, BalanceSim::Name(profile))) baseline.push_back(*run);
        }
    }
    if (!ok) {
        std::fprintf(stderr, "balance_sim: a simulated player did not finish\n");
        return 1;
    }
    if (!baselineFolder.empty() && baseline.empty()) std::fprintf(stderr, "balance_sim: no report to compare in %s\n", baselineFolder.c_str());
    std::string error;
    const bool plotted = BalanceReport::Write(folder, runs, baseline, error);
    for (const auto& r : runs) {
        // Indexes count from 0: [1] is stage 2 and [29] is stage 30, the last of the array.
        std::printf("%s: level %d after %.1f h, stage 2 after %s, stage 30 after %s, %d adverts\n", r.profile.c_str(), r.levelAtEnd,
                    r.hours, BalanceReport::Duration(r.stageOpenedAt[1]).c_str(), BalanceReport::Duration(r.stageOpenedAt[29]).c_str(),
                    r.advertsWatched);
    }
    std::printf("wrote %s/index.html\n", folder.c_str());
    if (!plotted) {
        std::fprintf(stderr, "balance_sim: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--clicks") {
        double hours = 0.5;
        if (args.size() > 2 || (args.size() == 2 && !ParseHours(args[1].c_str(), hours))) return Usage();
        return PrintClicks(hours);
    }
    // Whatever is not a known option lands here as HOURS, so a mistyped option fails ParseHours
    // and gets the usage text.
    if (args.empty() || args[0] != "--report") {
        double hours = 3;
        if (args.size() > 1 || (args.size() == 1 && !ParseHours(args[0].c_str(), hours))) return Usage();
        return PrintIdle(hours);
    }
    if (args.size() < 2) return Usage();
    const std::string folder = args[1];
    double hours = 24;
    std::string baseline;
    // Options come in name and value pairs, hence the step of two. With "--report out --hours", i
    // is 2 and the size 3, so the missing value is caught before args[i + 1] is read. A repeated
    // option overrides the earlier one.
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return Usage();
        if (args[i] == "--hours") {
            if (!ParseHours(args[i + 1].c_str(), hours)) return Usage();
        } else if (args[i] == "--baseline") {
            baseline = args[i + 1];
        } else {
            return Usage();
        }
    }
    return Report(folder, hours, baseline);
}
