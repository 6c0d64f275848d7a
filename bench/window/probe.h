#pragma once
// One run of one program under the benchmark's X server: start, first paint,
// the start panel drawn whole, memory, a click on "English", then a stretch
// of idling with the clock ticking.
#include "bench/window/picture.h"
#include "bench/window/xclient.h"

#include <array>
#include <string>
#include <vector>

enum Figure {
    FirstPaint,    // ms from exec to the first non-uniform content of the window
    PanelWhole,    // ms from exec to the panel and its four buttons drawn
    VmRSS,         // MiB, some seconds after the first paint
    VmHWM,         // MiB
    RssAnon,       // MiB
    SwitchMs,      // ms from the click on "English" to the panel gone from the screen
    IdleCpu,       // ms of CPU, all threads, over the idle stretch
    Wakeups,       // voluntary context switches, all threads, over the idle stretch
    Involuntary,   // involuntary context switches, likewise
    RepaintRects,  // rectangles drawn on the window per idle second
    RepaintPx,     // pixels drawn on the window per idle second
    OutsidePx,     // of those, pixels outside the labels a tick updates
    ThreadCount,   // threads at the end of the idle stretch
    FigureCount
};

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::vector<Rect> tickLabels; // where a tick may draw, in the client area
};

struct Settings {
    double memoryAfterMs = 3000;
    double settleMs = 1000;
    double idleMs = 20000;
    double timeoutMs = 20000;
    bool verbose = false;
    std::string log = "/dev/null"; // the program's output
};

struct RunResult {
    bool ok = false;
    std::string error;
    std::array<double, FigureCount> figures{};
};

RunResult runOnce(XClient& x, const Program& program, const PanelShape& shape, const Settings& settings);
