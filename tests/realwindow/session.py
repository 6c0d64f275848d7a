"""One run of the drill on its own X server and accessibility bus.

A Session starts Xvfb (on a free display, no TCP), the accessibility bus
launcher and the program, and offers what a person and a screen reader have:
real X clicks and keys, the AT-SPI tree, and screenshots. It must run inside a
private session bus (realwindow.py re-runs itself under dbus-run-session).
Every wait is bounded and fails with a message saying what it waited for.
"""

import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time


class Failure(AssertionError):
    pass


def wait_until(what, probe, timeout=5.0, interval=0.02):
    """Calls probe() until it returns something other than None/False."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = probe()
        except Failure:
            raise
        except Exception as e:  # a reply that is not there yet
            value, last = None, e
        if value is not None and value is not False:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s%s"
                          % (timeout, what, " (last error: %s)" % last if last else ""))
        time.sleep(interval)


class Layout:
    """The window as built: rows, tab order, menu bar, the arrow picture."""

    def __init__(self, layout_program):
        data = json.loads(subprocess.run([layout_program], check=True, capture_output=True,
                                         text=True).stdout)
        self.rows = {r["name"]: r for r in data["rows"]}
        self.order = [r["name"] for r in data["rows"]]
        self.twips = data["twipsPerPixel"]
        self.tab_order = data["tabOrder"]
        self.menu = data["menu"]
        self.arrow = data["arrow"]

    def rect(self, name):
        """(x, y, w, h) in pixels within the client area, as built."""
        r = self.rows[name]
        x, y = r["left"] // self.twips, r["top"] // self.twips
        if r["container"]:
            cx, cy, _, _ = self.rect(r["container"])
            x, y = x + cx, y + cy
        return (x, y, r["width"] // self.twips, r["height"] // self.twips)

    def arrow_colour(self, x, y):
        """0xRRGGBB of the arrow's pixel, None where it is transparent."""
        c = self.arrow["rows"][y][x]
        return None if c == "." else self.arrow["palette"][c]


class Screenshot:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        d = self.data
        return (d[i] << 16) | (d[i + 1] << 8) | d[i + 2]

    def row(self, x, y, n):
        """The bytes of n pixels from (x, y) rightwards."""
        i = (y * self.width + x) * 3
        return self.data[i:i + 3 * n]


def hexc(c):
    return "#%06X" % c


class Session:
    def __init__(self, program, layout, screen=(1024, 768), scale=None, log=print):
        self.program = program
        self.layout = layout
        self.screen = screen
        self.scale = scale or 1
        self.log = log
        self.procs = []  # (name, Popen), stopped in reverse order
        self.app_proc = None
        self.env = dict(os.environ)
        for k in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                  "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING"):
            self.env.pop(k, None)

    # ----- processes -------------------------------------------------------

    def __enter__(self):
        try:
            self._start_x()
            self._start_bus()
            self._start_program()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def _spawn(self, name, argv, **kw):
        p = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, **kw)
        self.procs.append((name, p))
        return p

    def _start_x(self):
        r, w = os.pipe()
        try:
            self._spawn("Xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0",
                                 "%dx%dx24" % self.screen, "-nolisten", "tcp", "-noreset"],
                        pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(w)
            w = None
            # Xvfb writes the number, then a newline: read both, or it fails.
            got = b""
            deadline = time.monotonic() + 15.0
            while not got.endswith(b"\n"):
                ready, _, _ = select.select([r], [], [], max(0.0, deadline - time.monotonic()))
                chunk = os.read(r, 64) if ready else b""
                if not chunk:
                    raise Failure("Xvfb did not report its display within 15 s")
                got += chunk
            number = got.decode().strip()
            if not number.isdigit():
                raise Failure("Xvfb did not start (display %r)" % number)
        finally:
            os.close(r)
            if w is not None:
                os.close(w)
        self.env["DISPLAY"] = ":" + number
        os.environ["DISPLAY"] = self.env["DISPLAY"]

    def _start_bus(self):
        self._spawn("at-spi-bus-launcher",
                    ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def owned():
            out = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                env=self.env, capture_output=True, text=True).stdout
            return "boolean true" in out

        wait_until("the accessibility bus to be up", owned, timeout=10)

    def _start_program(self):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        if self.scale != 1:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        self.app_err = tempfile.TemporaryFile()  # read on failure; a pipe could fill and block it
        self.app_proc = subprocess.Popen([self.program], env=env, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=self.app_err)
        self.procs.append(("program", self.app_proc))
        import gi  # Debian's python3-pyatspi brings it; read after the bus exists
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.at = Atspi

        def frame():
            if self.app_proc.poll() is not None:
                self.app_err.seek(0)
                raise Failure("the program ended at start with status %s: %s"
                              % (self.app_proc.returncode, self.app_err.read().decode()[-2000:]))
            desktop = Atspi.get_desktop(0)
            for app in self.children(desktop):
                if app.get_name() == "sottrazione":
                    for child in self.children(app):
                        if child.get_role() == Atspi.Role.FRAME and self.showing(child):
                            self.app = app
                            return child
            return None

        self.frame = wait_until("the program's window on the accessibility bus", frame, timeout=15)
        # Qt 6.4 gives AT-SPI extents in device-independent pixels: under
        # QT_SCALE_FACTOR they are the screen's pixels divided by the factor.
        self.ax = self.scale
        self.app.set_cache_mask(Atspi.Cache.NONE)  # read every property afresh
        self.origin = wait_until("the menu bar, above the client area", self._client_origin)
        wid = wait_until("the program's X window", self._x_window)
        # No window manager: give the new window the keyboard as one would.
        self.xdotool("windowfocus", "--sync", wid)
        wait_until("the window to be active", lambda: self.has_state(self.frame, "active"))

    def _client_origin(self):
        for child in self.children(self.frame):
            if child.get_role() == self.at.Role.MENU_BAR and self.showing(child):
                x, y, w, h = self.extents(child)
                return (self.extents(self.frame)[0], y + h) if h > 0 else None
        return None

    def _x_window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app_proc.pid)],
                             env=self.env, capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def stop(self):
        for name, p in reversed(self.procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(timeout=5)
        self.procs = []

    def program_status(self, timeout=5.0):
        """Waits for the program to end by itself; returns its exit status."""
        try:
            return self.app_proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %.0f s" % timeout)

    # ----- input -----------------------------------------------------------

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30)
        if r.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(args), r.stderr.strip()))
        return r.stdout

    def click_at(self, x, y):
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def type_text(self, text):
        self.xdotool("type", "--delay", "12", "--", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "12", *keys)

    # ----- screenshots -----------------------------------------------------

    def screenshot(self):
        w, h = self.screen
        data = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                              env=self.env, capture_output=True, check=True, timeout=30).stdout
        if len(data) != w * h * 3:
            raise Failure("screenshot of %d bytes, not %dx%d" % (len(data), w, h))
        return Screenshot(w, h, data)

    def save_screenshot(self, path):
        subprocess.run(["import", "-silent", "-window", "root", path], env=self.env, check=False,
                       timeout=30)

    # ----- the accessibility tree -----------------------------------------

    def _raw_extents(self, acc):
        e = self.at.Component.get_extents(acc, self.at.CoordType.SCREEN)
        return (e.x, e.y, e.width, e.height)

    def extents(self, acc):
        """(x, y, w, h) on the screen, in the screen's pixels."""
        return tuple(round(v * self.ax) for v in self._raw_extents(acc))

    def states(self, acc):
        return {s.value_nick for s in acc.get_state_set().get_states()}

    def has_state(self, acc, state):
        return state in self.states(acc)

    def showing(self, acc):
        return self.has_state(acc, "showing")

    def role(self, acc):
        return acc.get_role_name()

    def name(self, acc):
        return acc.get_name()

    def text(self, acc):
        """What a screen reader reads for it: a text box's text, else its name."""
        if acc.get_role() in (self.at.Role.TEXT, self.at.Role.ENTRY):
            return self.at.Text.get_text(acc, 0, -1)
        return acc.get_name()

    def children(self, acc):
        return [c for c in (acc.get_child_at_index(i) for i in range(acc.get_child_count())) if c is not None]

    def accessible_at(self, x, y):
        """The deepest accessible at a screen point, as a screen reader asks."""
        acc = self.frame
        x, y = int(x / self.ax), int(y / self.ax)
        for _ in range(10):
            child = self.at.Component.get_accessible_at_point(acc, x, y, self.at.CoordType.SCREEN)
            if child is None or child == acc:
                return acc
            acc = child
        return acc

    def screen_rect(self, name):
        """A control's rectangle on the screen, from the layout."""
        x, y, w, h = self.layout.rect(name)
        s = self.scale
        return (self.origin[0] + x * s, self.origin[1] + y * s, w * s, h * s)

    def walk(self, acc=None, depth=0):
        acc = acc or self.frame
        yield acc, depth
        for child in self.children(acc):
            yield from self.walk(child, depth + 1)

    def menu_item(self, caption):
        for acc, _ in self.walk():
            if acc.get_role() == self.at.Role.MENU_ITEM and acc.get_name() == caption and self.showing(acc):
                return acc
        raise Failure("no menu item %r in the menu bar" % caption)


def tool_missing(tools):
    return [t for t in tools if shutil.which(t) is None]
