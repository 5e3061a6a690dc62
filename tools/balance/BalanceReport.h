#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/balance/BalanceSim.h"

// The designer's balance page: money, level and opened stages over time for each played profile
// (plotted by gnuplot as SVG), and a table of the time to each stage and each status. A run is kept
// as two text files in the report's folder, so the profiles can be played in parallel processes and
// an earlier report can be drawn beside a new one (dashed) to compare two stage tables.
class BalanceReport {
public:
    // PROFILE.dat (minute, money, level, stages a line) and PROFILE-milestones.dat.
    static void Save(const BalanceRun& run, const std::filesystem::path& folder);
    // The run saved under that name, or nothing when its files are missing or do not parse.
    static std::optional<BalanceRun> Load(const std::filesystem::path& folder, const std::string& profile);
    // Writes index.html and its plots into folder, with the baseline's curves dashed beside. Returns
    // false with error set when the plots cannot be made (gnuplot missing or failing); the page and
    // its tables are written either way.
    static bool Write(const std::filesystem::path& folder, const std::vector<BalanceRun>& runs,
                      const std::vector<BalanceRun>& baseline, std::string& error);
    // "1 h 05 min", "3.5 min", or "not reached".
    static std::string Duration(double minutes);
};
