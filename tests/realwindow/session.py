"""One run of the drill on its own desktop (tests/kit: an X server, a session
and an accessibility bus, optionally openbox), and what a person and a screen
reader have there: real X clicks and keys, the AT-SPI tree, and screenshots.
One Session a process: AT-SPI in this process reaches one bus only.
Every wait is bounded and fails with a message saying what it waited for.
"""

import json
import re
import subprocess
import tempfile

import kit
from kit import Failure, tool_missing, wait_until  # noqa: F401  (the harness's names)

# An accessible's reply that is not there yet (any error) counts as "not yet"
# in a wait: wait_until(..., retry=NOT_YET).
NOT_YET = Exception
# How long the start-up waits may poll: a bound, not a duration. A loaded
# machine (two cores running the tests in parallel) can take seconds to map
# and decorate a window that takes a tenth of a second when it is idle.
START_BOUND = 20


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


def hexc(c):
    return "#%06X" % c


# The scale is the test's to set, and the platform is X.
QT_SETTINGS = ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
               "QT_ENABLE_HIGHDPI_SCALING")


class Session:
    def __init__(self, program, layout, screen=(1024, 768), scale=None, log=print, wm=None):
        self.program = program
        self.wm = wm  # None, or "openbox"
        # The client area (below the title bar, inside the borders) on the
        # screen: all of it without a window manager.
        self.client = (0, 0) + tuple(screen)
        self.frame_extents = (0, 0, 0, 0)  # left, right, top, bottom
        self.layout = layout
        self.screen = screen
        self.scale = scale or 1
        self.log = log
        self.desktop = None
        self.app_proc = None

    # ----- processes -------------------------------------------------------

    def __enter__(self):
        try:
            self.desktop = kit.Desktop(size=self.screen, wm=self.wm, accessibility=True, publish=True).start()
            self.env = {k: v for k, v in self.desktop.env.items() if k not in QT_SETTINGS}
            self.x = self.desktop.x
            self._start_program()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def _start_program(self):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        if self.scale != 1:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        self.app_err = tempfile.TemporaryFile()  # read on failure; a pipe could fill and block it
        self.app_proc = self.desktop.procs.spawn("program", [self.program], env, stderr=self.app_err)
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

        self.frame = wait_until("the program's window on the accessibility bus", frame, timeout=15, retry=NOT_YET)
        # Qt 6.4 gives AT-SPI extents in device-independent pixels: under
        # QT_SCALE_FACTOR they are the screen's pixels divided by the factor.
        self.ax = self.scale
        self.app.set_cache_mask(Atspi.Cache.NONE)  # read every property afresh
        self.wid = wait_until("the program's X window", self._x_window, timeout=START_BOUND, retry=NOT_YET)
        if self.wm:
            self._settle_under_wm()
        else:
            # No window manager: give the new window the keyboard as one would.
            self.x.focus(self.wid)
        wait_until("the window to be active", lambda: self.has_state(self.frame, "active"), timeout=START_BOUND, retry=NOT_YET)
        self.origin = wait_until("the menu bar, above the client area", self._client_origin, timeout=START_BOUND, retry=NOT_YET)
        if self.extents(self.frame)[:2] != self.client[:2]:
            raise Failure("the accessible window is at %s, the X window's client area at %s"
                          % (self.extents(self.frame), self.client))

    # ----- the window manager's part ---------------------------------------

    def _xprop(self, *args):
        return self.x.xprop(*args)

    def read_frame_extents(self):
        """The decorations' widths (left, right, top, bottom), None before the
        window manager has set them."""
        m = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", self._xprop("-id", self.wid, "_NET_FRAME_EXTENTS"))
        return tuple(int(v) for v in m.groups()) if m else None

    def read_client(self):
        """The X window's client area on the screen: (x, y, w, h)."""
        out = subprocess.run(["xwininfo", "-id", self.wid], env=self.env, capture_output=True, text=True,
                             check=True, timeout=10).stdout
        value = {k: int(re.search(r"%s:\s*(-?\d+)" % k, out).group(1))
                 for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return (value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"], value["Height"])

    def outer_frame(self):
        """The window with its decorations: (x, y, w, h)."""
        x, y, w, h = self.client
        left, right, top, bottom = self.frame_extents
        return (x - left, y - top, left + w + right, top + h + bottom)

    def focused_window(self):
        """The X input focus and the window manager's active window (None
        where there is none yet)."""
        focus = self.x.focused()
        m = re.search(r"window id # (0x[0-9a-f]+)", self._xprop("-root", "_NET_ACTIVE_WINDOW"))
        return focus, str(int(m.group(1), 16)) if m else None

    def _settle_under_wm(self):
        """Waits for the decorations, for the program to size its window again
        so that window and decorations cover the screen, and for the window
        manager to give it the focus: the test never gives it."""
        self.frame_extents = wait_until("openbox's decorations (_NET_FRAME_EXTENTS)", self.read_frame_extents,
                                        timeout=START_BOUND, retry=NOT_YET)
        full = (0, 0) + tuple(self.screen)
        seen = []
        # Qt places a window in device-independent pixels: at a scale of k it
        # cannot split one of them for a decoration k does not divide, so each
        # edge may fall short of the screen's by up to k - 1 pixels.
        slack = self.scale - 1

        def covers():
            self.client = self.read_client()
            seen[:] = [self.client]
            x, y, w, h = self.outer_frame()
            sw, sh = self.screen
            return (0 <= x <= slack and 0 <= y <= slack and sw - slack <= x + w <= sw
                    and sh - slack <= y + h <= sh)

        try:
            wait_until("the window and its decorations to cover the screen", covers, timeout=START_BOUND, retry=NOT_YET)
        except Failure:
            raise Failure("with decorations %s (left, right, top, bottom) the client area stays at %s: "
                          "the window with them is %s, not the screen %s"
                          % (self.frame_extents, seen[0] if seen else None, self.outer_frame(), full))
        focus = [(None, None)]

        def has_focus():
            focus[:] = [self.focused_window()]
            return focus[0] == (self.wid, self.wid)

        try:
            wait_until("the window manager to give the window the focus", has_focus, timeout=START_BOUND, retry=NOT_YET)
        except Failure:
            raise Failure("the focus is on %s and the active window is %s, not the program's %s"
                          % (focus[0][0], focus[0][1], self.wid))

    def close_box(self):
        """Where openbox draws the close button: the title bar's right end
        (the theme and the buttons' order are set in tests/kit/openbox-rc.xml)."""
        x, y, w, h = self.outer_frame()
        return x + w - 11, y + self.frame_extents[2] // 2

    def _client_origin(self):
        for child in self.children(self.frame):
            if child.get_role() == self.at.Role.MENU_BAR and self.showing(child):
                x, y, w, h = self.extents(child)
                return (self.extents(self.frame)[0], y + h) if h > 0 else None
        return None

    def _x_window(self):
        out = self.x.windows("--pid", self.app_proc.pid)
        return out[0] if out else None

    def stop(self):
        if self.desktop is not None:
            self.desktop.stop()
            self.desktop = None

    def program_status(self, timeout=5.0):
        """Waits for the program to end by itself; returns its exit status."""
        try:
            return self.app_proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %.0f s" % timeout)

    # ----- input -----------------------------------------------------------

    def click_at(self, x, y):
        self.x.click(x, y)

    def type_text(self, text):
        self.x.type(text)

    def key(self, *keys):
        self.x.key(*keys)

    # ----- screenshots -----------------------------------------------------

    def screenshot(self):
        return self.x.screenshot(*self.screen)

    def save_screenshot(self, path):
        self.x.save_screenshot(path)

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
