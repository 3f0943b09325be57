/*
 * Plays a grid of games and reduces the results to files, a table and a chart. RunBalance checks
 * its options before the first game starts, lists the games by level, bot and seed, and hands them
 * to PlayGames with a Progress to report to. Summarise then makes one row for each run of
 * neighbouring results with the same level and bot, so it depends on that order. The CSV texts are
 * written before DrawCurve runs, because gnuplot reads levels.csv from disk.
 */
#include "sim/core/BalanceCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "sim/core/GamePool.h"
#include "sim/core/SimErrors.h"

namespace Sim {

namespace {

using Clock = std::chrono::steady_clock;

// The q-quantile of sorted values, between the two nearest ranks.
double Quantile(const std::vector<double>& sorted, double q) {
    // Gives the 0 that stands for "nothing won" in the won-seconds median.
    if (sorted.empty()) return 0;
    // For 10, 20, 30, 40 and q 0.25, `at` is 0.75, so the result lies three quarters of the way
    // from 10 to 20: 17.5.
    const double at = q * static_cast<double>(sorted.size() - 1);
    const size_t low = static_cast<size_t>(at);
    // With a single value or q at 1 there is no higher rank, so the last value stands for both.
    const size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

// `pick` takes one number from a result. Whole numbers become doubles too, so that Quantile can
// interpolate between them. The result is in ascending order, as Quantile needs.
template <typename Pick> std::vector<double> Sorted(const std::vector<const PlayResult*>& games, Pick pick) {
    std::vector<double> values;
    for (const PlayResult* game : games)
        values.push_back(static_cast<double>(pick(*game)));
    std::sort(values.begin(), values.end());
    return values;
}

// Plain decimals without an exponent, for the files as well as the screen. Text beyond 31
// characters is cut.
std::string Fixed(double value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Games done, rate and time left: a bar redrawn in place on a terminal, else a line a minute.
class Progress {
public:
    // It is the process's standard error that is tested, so the bar fits only when `err` writes
    // there.
    explicit Progress(std::ostream& err) : err(err), terminal(isatty(STDERR_FILENO) != 0) {}

    void operator()(int done, int total) {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - start).count();
        const bool last = done == total;
        // The last report is shown however soon it comes, so the output ends on the full count.
        // `shown` starts at construction, so the first report waits out the interval as well.
        if (terminal ? now - shown < std::chrono::milliseconds(200) && !last
                     : now - shown < std::chrono::minutes(1) && !last)
            return;
        shown = now;
        // 50 of 200 games after 10 s make 5 games/s, and the 150 others 30 s. The zero checks keep
        // both divisions defined before any time has passed or any game is done.
        const double rate = seconds > 0 ? done / seconds : 0;
        const double left = rate > 0 ? (total - done) / rate : 0;
        constexpr int kWidth = 30;
        // Whole-number division rounds down, so the bar is full only when all games are done: 50
        // of 200 fills 7 of 30.
        const int filled = total > 0 ? done * kWidth / total : kWidth;
        const std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                                 std::string(static_cast<size_t>(kWidth - filled), '.') + "] " +
                                 std::to_string(done) + "/" + std::to_string(total) + " games, " +
                                 Fixed(rate) + " games/s, " + Fixed(left, 0) + " s left";
        if (terminal)
            err << "\r" << line << (last ? "\n" : "") << std::flush;
        else
            err << line << std::endl;
    }

private:
    std::ostream& err;
    const bool terminal;
    const Clock::time_point start = Clock::now();
    Clock::time_point shown = Clock::now();
};

// Replaces a file already there. Failing to open leaves the stream in a failed state, which the
// check after the write also sees.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    if (!out) throw InputError("cannot write " + file.string());
}

// curve.png from levels.csv, through a gnuplot script (curve.gp) kept beside it. False when gnuplot
// did not draw it.
bool DrawCurve(const std::filesystem::path& dir, const std::vector<std::string>& bots) {
    const std::filesystem::path script = dir / "curve.gp";
    std::ofstream gp(script);
    gp << "set terminal pngcairo size 1200,900 font 'DejaVu Sans,11'\n"
          "set output 'curve.png'\n"
          "set datafile separator ','\n"
          "set key outside right\n"
          "set grid\n"
          "set multiplot layout 2,1\n"
          "set title 'Wins by level'\nset ylabel 'win %'\nset yrange [0:105]\nset xlabel 'level'\n";
    const std::string data = "'levels.csv'";
    // levels.csv holds a row per bot for each level, bots in a fixed order: every n-th row
    // from the bot's own is its line. A won-seconds median of 0 (nothing won) is no point.
    const auto plot = [&](const std::string& value) {
        // With three bots the second one's line is drawn from "every 3::1": start at row 1,
        // counted from 0, and take every third. This relies on each level having exactly one row
        // for each entry of `bots`, in that order.
        gp << "plot ";
        for (size_t i = 0; i < bots.size(); ++i)
            gp << (i ? ", " : "") << data << " every " << bots.size() << "::" << i << " using 1:(" << value
               << ") with linespoints title '" << bots[i] << "'";
        gp << "\n";
    };
    // Makes gnuplot take the first row as headings, so the row offsets in the plots count from the
    // first data row. It must come before both plots.
    gp << "set key autotitle columnhead\n";
    // Column 5 of levels.csv is win_pct and column 9 below is won_seconds_median; both numbers
    // must follow any change to the columns in LevelsCsv.
    plot("$5");
    gp << "set title 'Median length of won levels'\nset ylabel 'game seconds'\nset yrange [0:*]\n";
    // gnuplot treats 1/0 as undefined and leaves the point out.
    plot("$9 > 0 ? $9 : 1/0");
    gp << "unset multiplot\n";
    // The script must be completely on disk before gnuplot opens it.
    gp.close();
    // Run in the folder, so that the script names its files alone and can be kept with them.
    const std::string command = "cd '" + dir.string() + "' && gnuplot curve.gp 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// The widths in the heading's format and in the row's format must stay the same, or the columns no
// longer line up.
void PrintTable(std::ostream& out, const std::vector<LevelSummary>& levels) {
    char line[160];
    std::snprintf(line, sizeof line, "%5s  %-7s %6s %6s %10s %10s %8s\n", "level", "bot", "games", "win %",
                  "median s", "won med s", "shots");
    out << line;
    for (const LevelSummary& s : levels) {
        std::snprintf(line, sizeof line, "%5d  %-7s %6d %6.1f %10.1f %10.1f %8.1f\n", s.level, s.bot.c_str(),
                      s.games, s.winPercent, s.secondsMedian, s.wonSecondsMedian, s.shotsMedian);
        out << line;
    }
}

} // namespace

std::string GamesCsv(const std::vector<PlayResult>& results) {
    std::ostringstream out;
    out << "level,bot,seed,result,seconds,shots,max_combo,props,chain_peak,closest_to_door\n";
    for (const PlayResult& r : results)
        out << r.level << ',' << r.bot << ',' << r.seed << ',' << OutcomeName(r.result) << ','
            << Fixed(r.seconds, 3) << ',' << r.shots << ',' << r.maxCombo << ',' << r.propsMade << ','
            << r.chainPeak << ',' << Fixed(r.closestToDoor, 2) << '\n';
    return out.str();
}

// DrawCurve picks its columns by number, so a new column is best added at the end.
std::string LevelsCsv(const std::vector<LevelSummary>& levels) {
    std::ostringstream out;
    out << "level,bot,games,wins,win_pct,seconds_q1,seconds_median,seconds_q3,won_seconds_median,shots_"
           "median,"
           "combo_median,props_median\n";
    for (const LevelSummary& s : levels)
        out << s.level << ',' << s.bot << ',' << s.games << ',' << s.wins << ',' << Fixed(s.winPercent) << ','
            << Fixed(s.secondsQ1) << ',' << Fixed(s.secondsMedian) << ',' << Fixed(s.secondsQ3) << ','
            << Fixed(s.wonSecondsMedian) << ',' << Fixed(s.shotsMedian) << ',' << Fixed(s.comboMedian) << ','
            << Fixed(s.propsMedian) << '\n';
    return out.str();
}

std::vector<LevelSummary> Summarise(const std::vector<PlayResult>& results) {
    std::vector<LevelSummary> summaries;
    std::vector<std::pair<std::pair<int, std::string>, std::vector<const PlayResult*>>> groups;
    for (const PlayResult& result : results) {
        const std::pair<int, std::string> key{result.level, result.bot};
        // Only the latest group is compared, so results of one level and bot that are not next to
        // each other would give two rows. The groups hold pointers into `results`, not copies.
        if (groups.empty() || groups.back().first != key) groups.push_back({key, {}});
        groups.back().second.push_back(&result);
    }
    for (const auto& [key, games] : groups) {
        LevelSummary s;
        s.level = key.first;
        s.bot = key.second;
        s.games = static_cast<int>(games.size());
        std::vector<const PlayResult*> won;
        for (const PlayResult* game : games)
            if (game->result == Outcome::Won) won.push_back(game);
        s.wins = static_cast<int>(won.size());
        // A group is opened together with its first result, so `games` is never 0 here. 33 wins in
        // 50 games give 66.0.
        s.winPercent = 100.0 * s.wins / s.games;
        const std::vector<double> seconds = Sorted(games, [](const PlayResult& r) { return r.seconds; });
        s.secondsQ1 = Quantile(seconds, 0.25);
        s.secondsMedian = Quantile(seconds, 0.5);
        s.secondsQ3 = Quantile(seconds, 0.75);
        // The quantile over no won games is 0, which DrawCurve leaves out of the chart.
        s.wonSecondsMedian = Quantile(Sorted(won, [](const PlayResult& r) { return r.seconds; }), 0.5);
        s.shotsMedian = Quantile(Sorted(games, [](const PlayResult& r) { return r.shots; }), 0.5);
        s.comboMedian = Quantile(Sorted(games, [](const PlayResult& r) { return r.maxCombo; }), 0.5);
        s.propsMedian = Quantile(Sorted(games, [](const PlayResult& r) { return r.propsMade; }), 0.5);
        summaries.push_back(s);
    }
    return summaries;
}

int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err) {
    if (options.games < 1) throw InputError("--games must be 1 or more");
    if (options.bots.empty()) throw InputError("--bots needs at least one bot");
    // The bot made here is thrown away; it only shows whether MakeBot knows the name, before any
    // game is played.
    for (const std::string& bot : options.bots)
        if (!MakeBot(bot, 1)) throw InputError("--bots: no bot named '" + bot + "'");
    std::optional<CellData> table;
    // The table is read once and then copied into each game's options. Without a file it stays
    // empty.
    if (options.tableFile) {
        CellDataFile::Result read = CellDataFile::ReadFile(*options.tableFile);
        if (!read.Ok()) throw InputError(read.error);
        table = std::move(read.cellData);
    }
    // The error code only keeps the call from throwing; whether the folder is there afterwards
    // decides.
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (!std::filesystem::is_directory(options.out))
        throw InputError("cannot make the folder " + options.out.string());

    // The order of the loops is the order Summarise groups by. Each level and bot gets the same
    // seeds: 3 levels, 3 bots and 50 games make 450 entries, with seeds 1 to 50 in each of the 9
    // groups. A last level below the first leaves the list empty.
    std::vector<PlayOptions> games;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level)
        for (const std::string& bot : options.bots)
            for (int seed = 1; seed <= options.games; ++seed) {
                PlayOptions game;
                game.level = level;
                game.bot = bot;
                game.seed = static_cast<uint64_t>(seed);
                game.maxSeconds = options.maxSeconds;
                game.table = table;
                games.push_back(std::move(game));
            }
    // hardware_concurrency may return 0 when the number of cores is unknown, hence at least one
    // worker.
    const int jobs =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Progress progress(err);
    const Clock::time_point start = Clock::now();
    // std::ref passes this very object, so the time of the last display is kept in one place
    // rather than in a copy.
    const std::vector<PlayResult> results = PlayGames(games, jobs, std::ref(progress));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    const std::vector<LevelSummary> levels = Summarise(results);
    WriteFile(options.out / "games.csv", GamesCsv(results));
    WriteFile(options.out / "levels.csv", LevelsCsv(levels));
    PrintTable(out, levels);
    // A missing chart is only a warning: the CSV files are already written and the command still
    // returns 0.
    if (!DrawCurve(options.out, options.bots)) err << "plinkaroo-sim: gnuplot did not draw curve.png\n";
    err << games.size() << " games in " << Fixed(wall) << " s on " << jobs << " workers\n";
    return 0;
}

} // namespace Sim
