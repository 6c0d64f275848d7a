/*
 * Drives one run of one program and turns what the X server and /proc report into figures. runOnce
 * starts the program with launch and feeds every X event through a Watch. The Watch picks the
 * first large top-level window that gets mapped, follows its damage, and says when drawing has
 * paused so that a grab is worth taking. Grabs decide the first paint, the panel drawn whole and,
 * after a synthetic click, the panel gone. Between these phases drain keeps the Watch up to date.
 * Memory is read once after a fixed delay; the idle stretch counts damage rectangles straight from
 * the events and compares two threadsOf snapshots.
 */
#include "bench/window/probe.h"

#include "bench/window/procfs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <tuple>

extern char** environ;

namespace {

// Forks and execs the program with this process's environment, less any QT_QPA_PLATFORM entry.
// stdout and stderr are appended to the log; if the log cannot be opened, the child keeps the
// parent's outputs. argv[0] must be a path, since execve does no PATH search. Returns the child's
// pid, or -1 if fork fails.
pid_t launch(const Program& program, const std::string& log)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& a : program.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The pointers point into env's strings; env is not resized afterwards, so they stay valid up
    // to execve. Everything is built before fork, so the child only calls open, dup2, close,
    // execve and _exit.
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execve(argv[0], argv.data(), envp.data());
        // _exit, so the child neither runs this process's atexit handlers nor flushes its stdio
        // buffers a second time.
        _exit(127);
    }
    return pid;
}

// SIGTERM first, then up to 300 polls 10 ms apart (3 s); only then SIGKILL and a blocking wait, so
// the child is reaped either way.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Non-blocking; when the child has ended, this call also reaps it.
bool exited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

// Watches one top-level window: collects its damage and grabs it once the
// drawing has paused (no event waiting). What a grab shows is dated by the
// X server's own time of the newest damage that came before the grab's reply,
// to the millisecond, whatever the delay in reading the events.
class Watch {
public:
    Watch(XClient& x, bool verbose) : x_(x), verbose_(verbose) {}

    // 0 until a window is mapped that is not override-redirect and is at least 200x200; the first
    // such window is kept for the whole run.
    Window target = 0;
    double t0 = 0;

    // Handles one event; true when a grab is due.
    bool take(const TimedEvent& te)
    {
        const XEvent& e = te.event;
        Display* dpy = x_.display();
        // Only children of the root get a Damage object, so damage events are reported for
        // top-level windows alone.
        if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(dpy)
            && !e.xcreatewindow.override_redirect) {
            x_.track(e.xcreatewindow.window);
        } else if (e.type == MapNotify && !target && !e.xmap.override_redirect) {
            const Rect g = x_.geometry(e.xmap.window);
            if (g.w >= 200 && g.h >= 200) {
                target = e.xmap.window;
                due_ = true;
                last_ = te.ms;
                if (verbose_)
                    std::printf("    %8.2f ms  mapped %dx%d\n", te.ms - t0, g.w, g.h);
            }
        } else if (Rect r; target && x_.damageOn(e, target, &r)) {
            due_ = true;
            // max keeps last_ from moving back when an older timestamp is read after a newer one.
            last_ = std::max(last_, serverMs(reinterpret_cast<const XDamageNotifyEvent&>(e).timestamp, te.ms));
            // Only the first 12 damage events are printed.
            if (verbose_ && damages_++ < 12)
                std::printf("    %8.2f ms  damage %d,%d %dx%d, read %.2f ms later\n", last_ - t0, r.x, r.y, r.w, r.h,
                            te.ms - last_);
        }
        // A grab is due only if something changed since the last grab and nothing, not even what
        // Xlib has already read, is waiting.
        return due_ && !x_.pending();
    }

    // The window now, and the time to which its contents belong.
    std::pair<Image, double> grab()
    {
        // Cleared first, so damage taken after this grab makes the next one due.
        due_ = false;
        Image img = x_.grab(target);
        // Damage read while waiting for the grab came before it.
        if (const unsigned long queued = x_.queuedDamageTime(target)) {
            last_ = std::max(last_, serverMs(queued, nowMs()));
            ++drawnDuringGrab;
        }
        // The time returned is that of the newest damage, not of the grab.
        return {std::move(img), last_};
    }

    int drawnDuringGrab = 0;

private:
    XClient& x_;
    bool verbose_;
    bool due_ = false;
    // Monotonic ms of the newest change seen; it only grows.
    double last_ = 0;
    int damages_ = 0;
};

} // namespace

// Each phase waits against a deadline; a missed deadline or an early exit goes through fail, which
// records the reason, stops the program and returns the figures filled so far. ok is set only at
// the very end.
RunResult runOnce(XClient& x, const Program& program, const PanelShape& shape, const Settings& s)
{
    RunResult result;
    auto& f = result.figures;
    Watch watch(x, s.verbose);
    TimedEvent te{};

    x.park(); // no control starts under the pointer
    watch.t0 = nowMs();
    const pid_t pid = launch(program, s.log);
    auto fail = [&](const std::string& why) {
        result.error = why;
        stop(pid);
        return result;
    };

    // Start: the first non-uniform picture, then the panel whole.
    bool painted = false, whole = false;
    PanelSeen seen;
    const double startDeadline = watch.t0 + s.timeoutMs;
    while (!(painted && whole)) {
        if (!x.next(te, startDeadline))
            return fail(painted ? "the panel was never drawn whole" : "the window was never painted");
        if (!watch.take(te))
            continue;
        auto [img, t] = watch.grab();
        // An empty picture means the grab failed, as when the window is unmapped; wait for the
        // next event.
        if (img.pixels.empty())
            continue;
        if (!painted && !uniform(img)) {
            painted = true;
            f[FirstPaint] = t - watch.t0;
        }
        if (painted && !whole) {
            seen = findPanel(img, shape);
            if (seen.whole) {
                whole = true;
                f[PanelWhole] = t - watch.t0;
            }
        }
        // Every verbose grab after the first paint overwrites the same file, so the last picture
        // remains.
        if (s.verbose && painted)
            savePpm(img, "/tmp/windowbench-" + program.name + ".ppm");
        if (s.verbose)
            std::printf("    %8.2f ms  grab: %s, panel %s\n", t - watch.t0, uniform(img) ? "uniform" : "drawn",
                        whole ? "whole" : "not whole");
    }
    const double paintedAt = watch.t0 + f[FirstPaint];
    // Feeds events to the Watch without grabbing, up to the given absolute time.
    auto drain = [&](double until) {
        while (x.next(te, until))
            watch.take(te);
    };

    // Memory, a while after the first paint.
    drain(paintedAt + s.memoryAfterMs);
    if (exited(pid))
        return fail("the program ended by itself");
    const Memory m = memoryOf(pid);
    // KiB to MiB, e.g. 51200 KiB gives 50; a field missing from status gives -1 KiB.
    f[VmRSS] = m.rssKiB / 1024;
    f[VmHWM] = m.hwmKiB / 1024;
    f[RssAnon] = m.anonKiB / 1024;

    // A real click on "English"; the panel goes away.
    const Rect win = x.geometry(watch.target);
    // Button 2 is taken as "English"; at() throws if there are fewer than three buttons. The click
    // lands at the button's centre in root coordinates: for example window 100,50, panel found at
    // 20,30 and button 40,60 80x24 give 100+20+40+40 = 200 and 50+30+60+12 = 152.
    const Rect& b = shape.buttons.at(2);
    const double clickAt = nowMs();
    x.click(win.x + seen.panel.x + b.x + b.w / 2, win.y + seen.panel.y + b.y + b.h / 2);
    // The panel counts as gone below 1% of its area in its colour, e.g. 1200 pixels for a 400x300
    // panel.
    const long gonePixels = static_cast<long>(shape.panel.w) * shape.panel.h / 100;
    for (bool gone = false; !gone;) {
        if (!x.next(te, clickAt + s.timeoutMs))
            return fail("the panel stayed after the click on English");
        if (!watch.take(te))
            continue;
        auto [img, t] = watch.grab();
        if (!img.pixels.empty() && panelPixels(img, shape) < gonePixels) {
            gone = true;
            f[SwitchMs] = t - clickAt;
        }
    }
    drain(clickAt + f[SwitchMs] + s.settleMs);

    // Idling: the clock ticks, nothing else happens.
    const int faceX = seen.panel.x - shape.panel.x, faceY = seen.panel.y - shape.panel.y;
    std::vector<Rect> allowed;
    for (Rect r : program.tickLabels)
        allowed.push_back(Rect{r.x + faceX - 1, r.y + faceY - 1, r.w + 2, r.h + 2});
    const Threads before = threadsOf(pid);
    const double idleFrom = nowMs();
    double rects = 0, pixels = 0, outside = 0;
    std::map<std::tuple<int, int, int, int>, int> drawn;
    // No grabs here: damage is counted straight from the events. A rectangle counts as inside only
    // if one allowed rectangle contains it whole.
    while (x.next(te, idleFrom + s.idleMs)) {
        Rect r;
        if (!x.damageOn(te.event, watch.target, &r))
            continue;
        rects += 1;
        pixels += static_cast<double>(r.w) * r.h;
        bool inside = false;
        for (const Rect& a : allowed)
            inside = inside || a.contains(r);
        if (!inside)
            outside += static_cast<double>(r.w) * r.h;
        ++drawn[{r.x, r.y, r.w, r.h}];
    }
    const Threads after = threadsOf(pid);
    const double idleSeconds = (nowMs() - idleFrom) / 1000;
    if (exited(pid))
        return fail("the program ended while idling");
    const Cost cost = costBetween(before, after);
    const double scale = s.idleMs / 1000 / idleSeconds; // to exactly the stretch asked for
    // For example, 20000 ms asked for but 20.5 s measured gives a scale of about 0.976; the
    // repaint figures are plain rates per measured second.
    f[IdleCpu] = cost.cpuMs * scale;
    f[Wakeups] = static_cast<double>(cost.voluntary) * scale;
    f[Involuntary] = static_cast<double>(cost.involuntary) * scale;
    f[RepaintRects] = rects / idleSeconds;
    f[RepaintPx] = pixels / idleSeconds;
    f[OutsidePx] = outside / idleSeconds;
    f[ThreadCount] = cost.threads;
    if (s.verbose) {
        std::printf("    %d grabs met drawing on the way; idle, rectangles drawn (x,y wxh: times):\n",
                    watch.drawnDuringGrab);
        for (const auto& [r, n] : drawn)
            std::printf("      %d,%d %dx%d: %d\n", std::get<0>(r), std::get<1>(r), std::get<2>(r), std::get<3>(r), n);
    }

    stop(pid);
    // Let the server tear the window down before the next run starts.
    const double end = nowMs() + 2000;
    // The root's SubstructureNotify selection delivers the target's DestroyNotify; if it has not
    // come after 2 s, the run ends anyway.
    while (x.next(te, end))
        if (te.event.type == DestroyNotify && te.event.xdestroywindow.window == watch.target)
            break;
    result.ok = true;
    return result;
}
