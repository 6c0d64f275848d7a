// The window benchmark: the drill against a minimal Qt Widgets program (the
// floor), run alternately under an X server of its own, figure by figure.
//
//   windowbench [--runs N] [--idle SECONDS] [--csv FILE] [--verbose]
//               [--program PATH] [--floor PATH]
// The layout first: Xlib's macros (KeyPress and the like) would clash with it.
#include "window/layout.h"

#include "bench/window/picture.h"
#include "bench/window/probe.h"
#include "bench/window/xclient.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One figure's row: its name in the CSV, which readPrevious also matches on, its label in the
// printed table, and its goal.
struct FigureInfo {
    const char* key;   // in the CSV
    const char* label; // in the table
    double goal;       // the largest ratio to the floor allowed; 0: none
};

// In the order of enum Figure.
const FigureInfo infos[FigureCount] = {
    {"first_paint_ms", "first paint, ms", 1.15},
    {"panel_whole_ms", "panel drawn whole, ms", 1.15},
    {"vmrss_mib", "VmRSS at +3 s, MiB", 1.15},
    {"vmhwm_mib", "VmHWM at +3 s, MiB", 1.15},
    {"rssanon_mib", "RssAnon at +3 s, MiB", 1.15},
    {"switch_ms", "click to panel gone, ms", 0},
    {"idle_cpu_ms", "idle CPU, ms", 1.25},
    {"idle_wakeups", "wake-ups", 1.25},
    {"idle_involuntary", "preempted", 0},
    {"repaint_rects_s", "repaint rects / s", 0},
    {"repaint_px_s", "repaint pixels / s", 0},
    {"outside_px_s", "  outside tick labels", 0},
    {"threads", "threads", 0},
};

// Layout rows are in twips and the division truncates: at 15 twips per pixel a left of 1235
// becomes 82.
Rect px(const forms::LayoutRow& r)
{
    const int t = forms::twipsPerPixel;
    return Rect{r.left / t, r.top / t, r.width / t, r.height / t};
}

// The start panel and its buttons as the layout places them, "English" third.
PanelShape panelShape()
{
    PanelShape shape;
    // Frame3 is the start panel; its background is passed on to runOnce as the panel's colour.
    const forms::LayoutRow* frame = layoutRow("Frame3");
    shape.panel = px(*frame);
    shape.colour = static_cast<std::uint32_t>(frame->background);
    // Keep English third: runOnce gets one shape for both programs, and the floor hides its panel
    // only from its third button.
    for (const char* name : {"cmdItaliano", "CmdFrançais", "CmdEnglish", "CmdEspañol"})
        shape.buttons.push_back(px(*layoutRow(name)));
    return shape;
}

// The two labels a tick updates. The elapsed-time label grows with its two
// lines of text: it may draw rightwards to the window's edge and down to
// three times its built height.
std::vector<Rect> tickLabels()
{
    Rect ora = px(*layoutRow("ora"));
    Rect elapsed = px(*layoutRow("oraggiornata"));
    // 4096 pixels reach past the right edge of the 1024-pixel screen, so any width the label grows
    // to stays inside.
    elapsed.w = 4096;
    elapsed.h *= 3;
    return {ora, elapsed};
}

// Gives "x,y,w,h" in pixels, the form the floor splits on commas.
std::string rectArg(const Rect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
}

double load1()
{
    // The first field is the one-minute load; an unreadable file leaves 0.
    std::ifstream in("/proc/loadavg");
    double l = 0;
    in >> l;
    return l;
}

std::string loadavg()
{
    std::ifstream in("/proc/loadavg");
    // The one-, five- and fifteen-minute loads, as printed before and after the runs.
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

struct Spread {
    // NaN stands for a figure with no measured value.
    double median = NAN, min = NAN, max = NAN;
};

Spread spread(std::vector<double> v)
{
    // NaN values are dropped first; {3, NaN, 1, 4, 2} sorts to 1 2 3 4, giving median 2.5, min 1
    // and max 4, and all NaN gives an all-NaN Spread.
    v.erase(std::remove_if(v.begin(), v.end(), [](double d) { return std::isnan(d); }), v.end());
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

std::string num(double v)
{
    if (std::isnan(v))
        return "-";
    char buf[32];
    const double a = std::fabs(v);
    // Digits shrink as the value grows: 1500.2 prints 1500, 152.34 prints 152.3, 15.234 prints
    // 15.23 and 1.2345 prints 1.23.
    std::snprintf(buf, sizeof buf, a >= 1000 ? "%.0f" : a >= 100 ? "%.1f" : a >= 10 ? "%.2f" : "%.3g", v);
    return buf;
}

std::string cell(const Spread& s)
{
    if (std::isnan(s.median))
        return "-";
    // A NaN median prints a single dash, since spread gives NaN for all three together.
    return num(s.median) + " (" + num(s.min) + "-" + num(s.max) + ")";
}

std::map<std::string, double> readPrevious(const fs::path& csv)
{
    std::map<std::string, double> prev;
    std::ifstream in(csv);
    std::string line;
    while (std::getline(in, line)) {
        // Comment lines and the header are skipped; the first two fields are the figure key and
        // ours' median, and a row whose median doesn't parse is left out. A missing file gives an
        // empty map.
        if (line.empty() || line[0] == '#' || line.rfind("figure,", 0) == 0)
            continue;
        std::stringstream ss(line);
        std::string key, ours;
        std::getline(ss, key, ',');
        std::getline(ss, ours, ',');
        try {
            prev[key] = std::stod(ours);
        } catch (...) {
        }
    }
    return prev;
}

int usage()
{
    std::fprintf(stderr, "usage: windowbench [--runs N] [--idle SECONDS] [--csv FILE] [--verbose] [--program PATH] "
                         "[--floor PATH]\n");
    // Exit status 2 marks bad arguments, apart from 1 for a failed run.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The drill is looked for at ../app/sottrazione beside this binary's directory and the floor
    // in this binary's own directory, unless the flags name other paths.
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    fs::path ours = here.parent_path() / "app" / "sottrazione";
    fs::path floor = here / "qtfloor";
    fs::path csv;
    int runs = 5;
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        // Each flag with a value needs one more argument; a missing value or an unknown flag ends
        // with the usage text. --runs is at least 1, and --idle turns seconds into ms.
        if (a == "--runs" && more)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--idle" && more)
            settings.idleMs = std::atof(argv[++i]) * 1000;
        else if (a == "--csv" && more)
            csv = argv[++i];
        else if (a == "--program" && more)
            ours = argv[++i];
        else if (a == "--floor" && more)
            floor = argv[++i];
        else if (a == "--verbose")
            settings.verbose = true;
        else
            return usage();
    }

    const PanelShape shape = panelShape();
    // The floor gets the same panel and puts its clock where the drill's is.
    const Rect clock = px(*layoutRow("ora"));
    // The floor is told in pixels where the drill's panel, buttons and clock lie, so both windows
    // are read at the same places.
    std::vector<std::string> floorArgs = {floor.string(), "--panel=" + rectArg(shape.panel)};
    for (const Rect& b : shape.buttons)
        floorArgs.push_back("--button=" + rectArg(b));
    floorArgs.push_back("--clock=" + rectArg(clock));
    // Order matters: results[0] is ours and results[1] the floor, and the ratio below is ours over
    // floor. The third field is the area each program's tick may repaint.
    const std::vector<Program> programs = {
        {"ours", {ours.string()}, tickLabels()},
        {"floor", floorArgs, {clock}},
    };

    try {
        // The display is the one it is started on: an Xvfb of its own, with a
        // session bus of its own (scripts/bench runs it with python3 -m kit.run).
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            throw std::runtime_error("no DISPLAY: run it on an X server of its own (scripts/bench)");
        XClient x(display);
        // One log per process id; it is removed after a full run, and kept and named when a run
        // fails.
        settings.log = (fs::temp_directory_path() / ("windowbench-" + std::to_string(getpid()) + ".log")).string();
        const std::string loadBefore = loadavg();
        double loadMax = load1();
        std::printf("windowbench: Xvfb %s 1024x768x24, %d runs of each after a warm-up, %.0f s idle; load %s\n",
                    display, runs, settings.idleMs / 1000, loadBefore.c_str());

        std::vector<std::vector<RunResult>> results(programs.size());
        // Round -1 is the warm-up, run but not recorded.
        for (int round = -1; round < runs; ++round) {
            // Alternate which goes first, so that a drift in the machine's
            // state touches both alike.
            for (std::size_t k = 0; k < programs.size(); ++k) {
                // Even rounds start with the floor and odd ones with ours; -1 % 2 is -1 in C++, so
                // the warm-up starts with ours.
                const std::size_t p = round % 2 == 0 ? programs.size() - 1 - k : k;
                std::printf("  %-9s %-5s ", round < 0 ? "warm-up" : ("run " + std::to_string(round + 1)).c_str(),
                            programs[p].name.c_str());
                std::fflush(stdout);
                if (settings.verbose)
                    std::printf("\n");
                RunResult r = runOnce(x, programs[p], shape, settings);
                loadMax = std::max(loadMax, load1());
                // One failed run stops the whole benchmark, before any table or CSV.
                if (!r.ok) {
                    std::printf("failed: %s (program output: %s)\n", r.error.c_str(), settings.log.c_str());
                    return 1;
                }
                std::printf("first paint %6.1f ms, panel %6.1f ms, RSS %5.1f MiB, idle CPU %6.1f ms, wake-ups %5.0f\n",
                            r.figures[FirstPaint], r.figures[PanelWhole], r.figures[VmRSS], r.figures[IdleCpu],
                            r.figures[Wakeups]);
                if (round >= 0)
                    results[p].push_back(r);
            }
        }
        const std::string loadAfter = loadavg();

        // The previous figures are read before the CSV is rewritten below.
        const auto prev = csv.empty() ? std::map<std::string, double>{} : readPrevious(csv);
        std::ostringstream out;
        out << "# windowbench " << runs << " runs, idle " << settings.idleMs / 1000 << " s, load before "
            << loadBefore << ", highest 1-min " << loadMax << ", after " << loadAfter << "\n";
        out << "figure,ours_median,ours_min,ours_max,floor_median,floor_min,floor_max,"
               "ratio_median,ratio_min,ratio_max,goal,met\n";
        std::printf("\nload: before %s, highest 1-min %.2f, after %s\n", loadBefore.c_str(), loadMax,
                    loadAfter.c_str());
        std::printf("idle figures over %.0f s after the click on English, memory 3 s after the first paint\n",
                    settings.idleMs / 1000);
        std::printf("%-24s %-24s %-24s %-20s %-10s %s\n", "figure: median (min-max)", "ours", "floor (minimal Qt)",
                    "ours / floor", "goal", "ours before");
        bool allMet = true;
        for (int f = 0; f < FigureCount; ++f) {
            std::vector<double> a, b, ratio;
            // Every round pushed one result per program or returned, so each list holds exactly
            // runs entries.
            for (int i = 0; i < runs; ++i) {
                a.push_back(results[0][i].figures[f]);
                b.push_back(results[1][i].figures[f]);
                // A floor figure of 0 gives NaN, which spread then drops, so a ratio such as 6
                // wake-ups over 0 doesn't count.
                ratio.push_back(b.back() > 0 ? a.back() / b.back() : NAN);
            }
            const Spread sa = spread(a), sb = spread(b), sr = spread(ratio);
            std::string goal = "", met = "";
            if (infos[f].goal > 0) {
                // A NaN median compares false, so a figure with no ratio fails its goal; a goal of
                // 1.15 allows ours to be 15% above the floor.
                const bool ok = sr.median <= infos[f].goal;
                goal = "<= " + num(infos[f].goal) + "x";
                met = ok ? "yes" : "no";
                allMet = allMet && ok;
            } else if (f == OutsidePx) {
                const bool ok = sa.max == 0;
                goal = "= 0";
                met = ok ? "yes" : "no";
                allMet = allMet && ok;
            }
            // The last column shows ours' median from the earlier CSV, matched by key.
            const auto p = prev.find(infos[f].key);
            std::printf("%-24s %-24s %-24s %-20s %-10s %s\n", infos[f].label, cell(sa).c_str(), cell(sb).c_str(),
                        cell(sr).c_str(), (goal.empty() ? "" : goal + " " + met).c_str(),
                        p == prev.end() ? "" : num(p->second).c_str());
            out << infos[f].key << ',' << sa.median << ',' << sa.min << ',' << sa.max << ',' << sb.median << ','
                << sb.min << ',' << sb.max << ',' << sr.median << ',' << sr.min << ',' << sr.max << ',' << goal << ','
                << met << '\n';
        }
        std::printf("%s\n", allMet ? "every goal met" : "some goal not met");
        if (!csv.empty()) {
            // The old CSV is saved as previous.csv in its directory before being overwritten, so
            // one run back is kept.
            if (fs::exists(csv))
                fs::copy_file(csv, fs::path(csv).replace_filename("previous.csv"),
                              fs::copy_options::overwrite_existing);
            fs::create_directories(fs::absolute(csv).parent_path());
            std::ofstream(csv) << out.str();
            std::printf("written to %s (the run before: previous.csv)\n", csv.c_str());
        }
        // Reached only on success; the log of a failed run stays for reading.
        std::remove(settings.log.c_str());
        return 0;
    } catch (const std::exception& e) {
        // Any thrown error, such as a missing DISPLAY, ends with status 1.
        std::fprintf(stderr, "windowbench: %s\n", e.what());
        return 1;
    }
}
