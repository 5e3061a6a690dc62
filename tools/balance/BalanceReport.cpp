/*
 * Stores balance runs as text, reads them back and turns them into a page of plots and tables.
 * Save and Load are two halves of one format: Load goes by position, so a new order of writing in
 * one needs the same change in the other. Write saves the runs, copies the baseline's samples
 * under a prefixed name and runs a gnuplot script that finds those files by name. The HTML comes
 * last, since it shows either the plots or the reason they are absent. A negative time means not
 * reached, from the files through to the table cells.
 */
#include "tools/balance/BalanceReport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <stdio.h>

#include "scene/StageTable.h"

namespace fs = std::filesystem;

namespace {

// A single-quoted shell word has no escapes, so a quote inside it closes the word, adds an escaped
// quote and opens the word again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// Money may have overflowed the game's single precision to "inf", which a stream does not read.
bool Number(const std::string& text, double& value) {
    // strtod reads inf and nan as well as digits. The whole text must be used up: 12x stops at the
    // x and fails, and empty text fails because end has not moved.
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

// One curve per run; the baseline's dashed in the same colour.
void Plot(std::ostream& gp, const std::string& file, const char* title, const char* ylabel, int column, bool logScale,
          const std::vector<BalanceRun>& runs, const std::vector<BalanceRun>& baseline) {
    // Settings carry over from one plot to the next in a gnuplot script, so both branches set the
    // scale and the label format; otherwise the level plot would inherit the money plot's log
    // axis.
    gp << "set output '" << file << "'\n";
    gp << "set title '" << title << "'\nset ylabel '" << ylabel << "'\n";
    gp << (logScale ? "set logscale y\nset format y '10^{%L}'\n" : "unset logscale y\nset format y '%g'\n");
    gp << "plot ";
    bool first = true;
    auto curve = [&](const BalanceRun& r, bool base) {
        const int colour = r.profile == "idle" ? 1 : 2;
        // The file name must match the one Write saved. Column 1 holds minutes, and dividing by 60
        // gives an axis in hours.
        gp << (first ? "" : ", ") << "'" << (base ? "baseline-" : "") << r.profile << ".dat' using ($1/60):" << column
           << " with lines lw 2 lc " << colour << (base ? " dt 2" : " dt 1") << " title '" << r.profile
           << (base ? " (before)" : "") << "'";
        first = false;
    };
    for (const auto& r : runs) curve(r, false);
    for (const auto& r : baseline) curve(r, true);
    gp << "\n";
}

}  // namespace

std::string BalanceReport::Duration(double minutes) {
    if (minutes < 0) return "not reached";
    char text[32];
    if (minutes < 60) {
        std::snprintf(text, sizeof text, "%.1f min", minutes);
    } else {
        // Rounded to whole minutes before the split, so the minutes part stays below 60: 119.7
        // becomes 120 and prints as 2 h 00 min.
        const long m = std::lround(minutes);
        std::snprintf(text, sizeof text, "%ld h %02ld min", m / 60, m % 60);
    }
    return text;
}

void BalanceReport::Save(const BalanceRun& run, const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream data(folder / (run.profile + ".dat"));
    // The # line is a comment to gnuplot, and Load skips it.
    data << "# minutes money level stages\n";
    for (const auto& s : run.samples) data << s.minutes << ' ' << s.money << ' ' << s.level << ' ' << s.stages << '\n';
    std::ofstream m(folder / (run.profile + "-milestones.dat"));
    m << "hours " << run.hours << "\nadverts " << run.advertsWatched << "\nlevel " << run.levelAtEnd << "\nmoney "
      << run.moneyAtEnd << "\nstages";
    for (double t : run.stageOpenedAt) m << ' ' << t;
    m << "\nstatuses";
    for (double t : run.statusReachedAt) m << ' ' << t;
    m << '\n';
}

std::optional<BalanceRun> BalanceReport::Load(const fs::path& folder, const std::string& profile) {
    std::ifstream data(folder / (profile + ".dat"));
    std::ifstream m(folder / (profile + "-milestones.dat"));
    if (!data || !m) return std::nullopt;
    BalanceRun run;
    run.profile = profile;
    std::string line;
    while (std::getline(data, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        BalanceSample s;
        std::string money;
        if (!(in >> s.minutes >> money >> s.level >> s.stages) || !Number(money, s.money)) return std::nullopt;
        run.samples.push_back(s);
    }
    std::string key, money;
    // key takes the label words, whose text is not compared. The last one read here is the stages
    // label, which leaves the stream at the first stage time.
    if (!(m >> key >> run.hours >> key >> run.advertsWatched >> key >> run.levelAtEnd >> key >> money >> key) ||
        !Number(money, run.moneyAtEnd))
        return std::nullopt;
    // The number of times must equal the array's size. With one stage fewer in the file, the last
    // read meets the word statuses and fails; with one more, key swallows the extra time and the
    // next read fails on that word.
    for (double& t : run.stageOpenedAt)
        if (!(m >> t)) return std::nullopt;
    m >> key;
    for (double& t : run.statusReachedAt)
        if (!(m >> t)) return std::nullopt;
    return run;
}

bool BalanceReport::Write(const fs::path& folder, const std::vector<BalanceRun>& runs, const std::vector<BalanceRun>& baseline,
                          std::string& error) {
    fs::create_directories(folder);
    for (const auto& r : runs) Save(r, folder);
    // Only the samples are copied, since the plots need no milestones. The prefix keeps a baseline
    // from overwriting the run of the same profile.
    for (const auto& r : baseline) {
        std::ofstream data(folder / ("baseline-" + r.profile + ".dat"));
        for (const auto& s : r.samples) data << s.minutes << ' ' << s.money << ' ' << s.level << ' ' << s.stages << '\n';
    }

    {
        // The block closes the script before gnuplot starts; without it, part of the text could
        // still sit in the stream's buffer.
        std::ofstream gp(folder / "plots.gp");
        gp << "set terminal svg size 860,420 dynamic font 'DejaVu Sans,13' background '#fffaf2'\n"
              "set xlabel 'hours of play'\nset grid\nset key outside right top\nset border lc rgb '#5a3a22'\n"
              "set linetype 1 lc rgb '#8b5a2b'\nset linetype 2 lc rgb '#2e8b57'\n";
        Plot(gp, "money.svg", "Money in hand", "money", 2, true, runs, baseline);
        Plot(gp, "level.svg", "Level", "level", 3, false, runs, baseline);
        Plot(gp, "stages.svg", "Opened stages", "stages", 4, false, runs, baseline);
    }
    // The script uses bare file names, so gnuplot has to run inside the folder. A failed cd also
    // gives a non-zero status, and 2>&1 brings gnuplot's messages into the pipe.
    const std::string command = "cd " + ShellQuote(folder.string()) + " && gnuplot plots.gp 2>&1";
    bool plotted = false;
    std::string gnuplotOutput;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) gnuplotOutput += buffer;
        const int status = ::pclose(pipe);
        plotted = status == 0;
    }
    if (!plotted) {
        error = "gnuplot failed or is missing (Debian: gnuplot-nox): " +
                (gnuplotOutput.empty() ? std::string("no output") : gnuplotOutput.substr(0, gnuplotOutput.find('\n')));
    }

    const auto& table = scene::StageTable();
    std::ofstream html(folder / "index.html");
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Crema Works: balance report</title>\n"
            "<style>body{font-family:'DejaVu Sans',sans-serif;background:#fffaf2;color:#3b2414;margin:2em}"
            "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #d8c3a5;padding:2px 10px;text-align:right}"
            "th{background:#f1e3cf}.never{color:#b22222}</style></head><body>\n"
            "<h1>Balance report</h1>\n<p>The real game scene played headless at 60 frames a second by each simulated player. "
            "Idle: levels up, opens stages and buys the cheapest upgrade every half second, nothing else. "
            "Active: also taps every machine, swipes every belt, clicks bonus cups and takes every bonus offer, boost and "
            "advert of the simulated advert network (default settings), watching each to its end.</p>\n<ul>\n";
    for (const auto& r : runs) {
        html << "<li><b>" << r.profile << "</b>: " << r.hours << " h of play, level " << r.levelAtEnd << " at the end, "
             << r.advertsWatched << " adverts watched</li>\n";
    }
    html << "</ul>\n";
    if (!baseline.empty()) html << "<p>Dashed: the earlier report given as the baseline.</p>\n";
    if (plotted) {
        for (const char* svg : {"money.svg", "level.svg", "stages.svg"}) html << "<p><img src=\"" << svg << "\" alt=\"" << svg << "\"></p>\n";
    } else {
        html << "<p class=\"never\">" << Escape(error) << "</p>\n";
    }
    auto cell = [&](double minutes) {
        html << "<td" << (minutes < 0 ? " class=\"never\"" : "") << ">" << Duration(minutes) << "</td>";
    };
    html << "<h2>Time to each stage</h2>\n<table><tr><th>stage</th><th>unlock level</th><th>base revenue</th><th>adverts</th>";
    for (const auto& r : runs) html << "<th>" << r.profile << "</th>";
    for (const auto& r : baseline) html << "<th>" << r.profile << " (before)</th>";
    html << "</tr>\n";
    // Row s of the table and entry s of stageOpenedAt are the same stage, so the array needs at
    // least as many entries as the table.
    for (size_t s = 0; s < table.size(); ++s) {
        html << "<tr><td>" << s + 1 << "</td><td>" << table[s].needLevelToUnlock << "</td><td>" << table[s].baseRevenue
             << "</td><td>" << table[s].adsToUnlock << "</td>";
        for (const auto& r : runs) cell(r.stageOpenedAt[s]);
        for (const auto& r : baseline) cell(r.stageOpenedAt[s]);
        html << "</tr>\n";
    }
    html << "</table>\n<h2>Time to each status</h2>\n<table><tr><th>status</th><th>from level</th>";
    for (const auto& r : runs) html << "<th>" << r.profile << "</th>";
    for (const auto& r : baseline) html << "<th>" << r.profile << " (before)</th>";
    html << "</tr>\n";
    for (int s = 0; s < 10; ++s) {
        html << "<tr><td style=\"text-align:left\">" << Escape(BalanceSim::StatusName(s)) << "</td><td>" << BalanceSim::StatusLevel(s)
             << "</td>";
        for (const auto& r : runs) cell(r.statusReachedAt[static_cast<size_t>(s)]);
        for (const auto& r : baseline) cell(r.statusReachedAt[static_cast<size_t>(s)]);
        html << "</tr>\n";
    }
    html << "</table>\n</body></html>\n";
    // Tested after the last write, so a failed open shows up here too. The message replaces an
    // earlier one from gnuplot.
    if (!html) {
        error = "cannot write " + (folder / "index.html").string();
        return false;
    }
    return plotted;
}
