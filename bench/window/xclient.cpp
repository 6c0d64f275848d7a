/*
 * Wraps one Xlib connection for the benchmark. Events are moved from Xlib into an own queue, each
 * stamped with the monotonic time at which it was read. Damage events report drawing on the
 * windows passed to track, XTest makes the pointer input, and XGetImage grabs window contents.
 * Callers wait with next, check for waiting events with pending, and look at windows with grab and
 * geometry.
 */
#include "bench/window/xclient.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <poll.h>
#include <stdexcept>
#include <time.h>
#include <unistd.h>

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // CLOCK_MONOTONIC, so a change of the wall clock does not shift these times.
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double serverMs(unsigned long serverTime, double near)
{
    const auto base = static_cast<std::uint64_t>(near);
    // X timestamps are 32-bit milliseconds that wrap. The difference is taken modulo 2^32 as a
    // signed value, so the result is the time with those low bits nearest to near, within 2^31 ms.
    // For example, near 4294967400 (low bits 104) and serverTime 90 give delta -14 and 4294967386.
    const auto delta = static_cast<std::int32_t>(static_cast<std::uint32_t>(serverTime) - static_cast<std::uint32_t>(base));
    return static_cast<double>(base) + delta;
}

namespace {
// Windows vanish while they are watched; a grab of an unmapped one fails.
// Neither is worth stopping for: the caller sees an empty result.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }
} // namespace

XClient::XClient(const std::string& display)
{
    // A server just started may take a moment to accept.
    for (int i = 0; i < 100 && !dpy_; ++i) {
        dpy_ = XOpenDisplay(display.c_str());
        if (!dpy_)
            usleep(20000);
    }
    if (!dpy_)
        throw std::runtime_error("cannot open display " + display);
    // The handler is process-wide and applies to every later request.
    XSetErrorHandler(ignoreErrors);
    int major = 0, minor = 0;
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &damageError_) || !XDamageQueryVersion(dpy_, &major, &minor))
        throw std::runtime_error("the X server has no Damage extension");
    int ev = 0, err = 0;
    if (!XTestQueryExtension(dpy_, &ev, &err, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
    // SubstructureNotify on the root delivers CreateNotify, MapNotify and DestroyNotify for
    // top-level windows. XSync makes sure the selection is in force before anything is launched.
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
}

XClient::~XClient()
{
    if (dpy_)
        XCloseDisplay(dpy_);
}

// Moves whatever Xlib has read into the queue, stamped with the time now.
// Events read during a blocking call (a grab) get the time that call ended.
void XClient::readAvailable()
{
    const double t = nowMs();
    // QueuedAfterReading reads what the socket holds without blocking; the whole batch shares one
    // stamp.
    for (int n = XEventsQueued(dpy_, QueuedAfterReading); n > 0; --n) {
        TimedEvent te{};
        XNextEvent(dpy_, &te.event);
        te.ms = t;
        queue_.push_back(te);
    }
}

bool XClient::pending()
{
    // Reads from Xlib only when the own queue is empty.
    if (queue_.empty())
        readAvailable();
    return !queue_.empty();
}

bool XClient::next(TimedEvent& out, double deadline)
{
    for (;;) {
        readAvailable();
        if (!queue_.empty()) {
            out = queue_.front();
            queue_.pop_front();
            return true;
        }
        const double left = deadline - nowMs();
        // Events already waiting are returned even after the deadline; false only when nothing
        // waits and the time is up.
        if (left <= 0)
            return false;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        // One ms more than left, so truncation never gives a zero timeout that would spin.
        poll(&p, 1, static_cast<int>(left) + 1);
    }
}

void XClient::track(Window w)
{
    // Raw rectangles: each drawing operation is reported as its own event, with no merging. The
    // flush sends the request to the server at once.
    XDamageCreate(dpy_, w, XDamageReportRawRectangles);
    XFlush(dpy_);
}

bool XClient::damageOn(const XEvent& e, Window w, Rect* area) const
{
    // Extension event codes start at the base the server reported in damageEvent_.
    if (e.type != damageEvent_ + XDamageNotify)
        return false;
    const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
    if (d.drawable != w)
        return false;
    if (area)
        *area = Rect{d.area.x, d.area.y, d.area.width, d.area.height};
    return true;
}

unsigned long XClient::queuedDamageTime(Window w) const
{
    // 0 when no damage for w is queued.
    unsigned long newest = 0;
    for (const TimedEvent& te : queue_)
        if (damageOn(te.event, w, nullptr))
            newest = std::max(newest, reinterpret_cast<const XDamageNotifyEvent&>(te.event).timestamp);
    return newest;
}

Image XClient::grab(Window w)
{
    Image img;
    XWindowAttributes a{};
    // An empty image when the window is gone or not viewable.
    if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state != IsViewable)
        return img;
    XImage* x = XGetImage(dpy_, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                          ZPixmap);
    if (!x)
        return img;
    img.width = x->width;
    img.height = x->height;
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
    // The fast path reads rows directly when pixels are 32-bit little-endian 0xRRGGBB; otherwise
    // each pixel goes through XGetPixel. Either way, only the low 24 bits are kept.
    const bool fast = x->bits_per_pixel == 32 && x->byte_order == LSBFirst && x->red_mask == 0xFF0000
                      && x->green_mask == 0xFF00 && x->blue_mask == 0xFF;
    for (int y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(x->data + static_cast<std::ptrdiff_t>(y) * x->bytes_per_line);
        for (int i = 0; i < img.width; ++i)
            img.pixels[static_cast<std::size_t>(y) * img.width + i] =
                (fast ? row[i] : static_cast<std::uint32_t>(XGetPixel(x, i, y))) & 0xFFFFFFu;
    }
    XDestroyImage(x);
    return img;
}

Rect XClient::geometry(Window w)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy_, w, &a))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // The window's origin in root, that is screen, coordinates; the size comes from its
    // attributes. A failed lookup gives an empty Rect.
    XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    return Rect{x, y, a.width, a.height};
}

void XClient::click(int x, int y)
{
    // CurrentTime: the events take effect at once. Move, press and release of button 1, flushed so
    // the server gets them now.
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XFlush(dpy_);
}

void XClient::park()
{
    const int screen = DefaultScreen(dpy_);
    // The bottom-right pixel of the screen; XSync returns once the server has moved the pointer.
    XTestFakeMotionEvent(dpy_, screen, DisplayWidth(dpy_, screen) - 1, DisplayHeight(dpy_, screen) - 1, CurrentTime);
    XSync(dpy_, False);
}
