#pragma once
// The benchmark's own connection to its X server: top-level windows as they
// appear, every drawing on them (Damage, one event per rectangle), grabs of
// their contents and clicks through XTest. Each event carries the monotonic
// time at which it was read from the server.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(const Rect& r) const { return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h; }
};

// The contents of a window, one 0xRRGGBB value a pixel, row after row.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct TimedEvent {
    XEvent event;
    double ms; // monotonic time when it was read
};

double nowMs(); // CLOCK_MONOTONIC, milliseconds
// An X server time (its own reading of the monotonic clock, in whole ms,
// 32 bits) on the scale of nowMs(), taken near the moment `near`.
double serverMs(unsigned long serverTime, double near);

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // The next event, waiting at most until the deadline (monotonic ms).
    bool next(TimedEvent& out, double deadline);
    // True when an event has been read and not yet taken.
    bool pending();

    // Starts reporting every drawing on a window; call it as the window is created.
    void track(Window w);
    // A DamageNotify for this window: the rectangle drawn, in window coordinates.
    bool damageOn(const XEvent& e, Window w, Rect* area) const;

    // The newest server time (ms) of the damage events on w that have been
    // read and not yet taken; 0 when there are none.
    unsigned long queuedDamageTime(Window w) const;

    // The window's contents now; empty when it cannot be read (unmapped, gone).
    Image grab(Window w);
    Rect geometry(Window w); // place on the screen and size
    // A left click at a point of the screen, as a mouse would make it.
    void click(int x, int y);
    // The pointer to the screen's bottom right corner, away from every control.
    void park();

    Display* display() const { return dpy_; }

private:
    void readAvailable();

    Display* dpy_ = nullptr;
    int damageEvent_ = 0, damageError_ = 0;
    std::deque<TimedEvent> queue_;
};
