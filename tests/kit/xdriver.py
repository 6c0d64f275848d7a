"""The session language's input (kit/sessions.py) given as a person gives it
on an X display: xdotool's pointer and keys (a key held until the server's
own repeats have made it come often enough, the numeric keypad with Num Lock
on or off, AltGr on another keyboard layout), xclip's clipboard and primary
selection, and a text dragged from another program over the X drag and drop
protocol (tests/views/drag_source). On a desktop of its own (no window
manager), in the C locale."""
import subprocess
import time

from kit.desktop import Desktop, tool_missing
from kit.sessions import unescaped
from kit.skip import skip
from kit.wait import Lines, Failure, wait_until


class XDriver:
    KEYS = {",": "comma", ".": "period", "-": "minus", "+": "plus", " ": "space", "Alt": "Alt_L"}
    BUTTONS = {"left": "1", "middle": "2", "right": "3"}
    # The numeric keypad's keys: their keycodes in the server's keymap, and
    # whether Num Lock must be on (True), off (False) or either (None).
    KEYPAD = {**{f"KP_{d}": (c, True) for d, c in zip(range(10), (90, 87, 88, 89, 83, 84, 85, 79, 80, 81))},
              "KP_Decimal": (91, True), "KP_Add": (86, None), "KP_Subtract": (82, None), "KP_Enter": (104, None),
              "KP_Home": (79, False), "KP_Up": (80, False), "KP_Left": (83, False), "KP_Begin": (84, False),
              "KP_Right": (85, False), "KP_End": (87, False), "KP_Insert": (90, False), "KP_Delete": (91, False)}

    def __init__(self):
        missing = tool_missing(("Xvfb", "xdotool", "xclip", "xprop", "dbus-daemon"))
        if missing:
            skip(f"{' '.join(missing)} missing (scripts/install-deps)")
        # A held key repeats 300 ms after its press, then every 300 ms: time
        # enough to let it go once it has come as often as the session says.
        self.desktop = Desktop(xvfb_args=("-ardelay", "300", "-arinterval", "300"), env={"LC_ALL": "C", "LANG": "C"})
        self.desktop.start()
        self.env = self.desktop.env
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.display = self.desktop.display
        self.input = self.desktop.x
        self.last_press = (None, 0.0)

    def close(self):
        self.desktop.stop()

    def forget_selections(self):
        """The clipboard and the primary selection left empty: a session starts with nothing to paste."""
        self.input.forget()

    def x(self, *args):
        self.input.run(*args)

    def focus(self, window):
        self.input.focus(window)

    def keys(self, verb, arg, presses):
        """A key, a key held down, a typed character, or a paste by Ctrl+V from the X clipboard.
        presses() counts the key presses the view has had."""
        if verb in ("key", "type"):
            self.key(arg)
        elif verb == "hold":
            # Held until the server's own repeats have made it come that many
            # times (a modifier is pressed once, and never repeats), then let go.
            combo, count = arg.rsplit(" ", 1)
            lock, combo = self.combo(combo)
            before = presses()
            if lock:
                self.x("xdotool", "key", *lock)
            self.x("xdotool", "keydown", combo)
            wait_until("the key's repeats", lambda: presses() - before >= int(count) + combo.count("+") + len(lock),
                       timeout=30)
            self.x("xdotool", "keyup", combo)
            if lock:
                self.x("xdotool", "key", *lock)
        elif verb == "paste":
            self.select(unescaped(arg))
            self.key("ctrl+v")
        elif verb == "altgr":
            # The key of that keysym on the layout, with AltGr (the third level) held;
            # the layout is the server's only for the key.
            layout, keysym, _ = arg.split(" ", 2)
            self.x("setxkbmap", layout)
            try:
                self.x("xdotool", "key", "ISO_Level3_Shift+" + keysym)
            finally:
                self.x("setxkbmap", "us")
        else:
            raise ValueError(f"{verb} {arg}")

    def combo(self, spec):
        """xdotool's words for a key with its modifiers; a keypad key by its
        keycode, after Num Lock when it needs the lock on (["Num_Lock"], else
        []). Num Lock is off between keys: xdotool's clearing of modifiers
        would turn it off under a key."""
        *mods, name = spec.split("+") if spec != "+" else ["+"]
        lock = []
        if name in self.KEYPAD:
            code, on = self.KEYPAD[name]
            lock = ["Num_Lock"] if on else []
            name = str(code)
        return lock, "+".join(mods + [self.KEYS.get(name, name)])

    def key(self, combo):
        lock, combo = self.combo(combo)
        if lock:  # the lock on, the key, the lock off again
            self.x("xdotool", "key", *lock, combo, *lock)
        else:
            self.x("xdotool", "key", "--clearmodifiers", combo)

    def select(self, text, selection="clipboard"):
        """Puts text on the clipboard or the primary selection (xclip keeps owning it)."""
        self.input.own(text, selection)

    def apart(self, x, y, double_click_interval):
        """Presses meant as separate clicks must not make a double click."""
        point, when = self.last_press
        if point == (x, y):
            time.sleep(max(0.0, double_click_interval - (time.monotonic() - when)))

    def press(self, x, y, count, button, double_click_interval):
        self.apart(x, y, double_click_interval)
        self.x("xdotool", "mousemove", str(x), str(y), "click", "--repeat", count, "--delay", "40",
               self.BUTTONS[button])
        self.last_press = ((x, y), time.monotonic())

    @staticmethod
    def moves(x, y, x2, y2, *pause):
        """xdotool's words for the pointer going from one point to another in four moves (each followed by pause)."""
        out = []
        for step in range(1, 5):
            out += ["mousemove", str(x + (x2 - x) * step // 4), str(y + (y2 - y) * step // 4), *pause]
        return out

    def drag(self, x, y, x2, y2, double_click_interval):
        """The left button pressed at one point, held over to another in a few moves, let go there."""
        self.apart(x, y, double_click_interval)
        self.x("xdotool", "mousemove", str(x), str(y), "mousedown", "1", *self.moves(x, y, x2, y2), "mouseup", "1")
        self.last_press = ((x2, y2), time.monotonic())

    def drop(self, source, x, y, text, double_click_interval):
        """A text dragged from another program's window (drag_source, over the
        X drag and drop protocol) and let go at a point. That program then
        has the X focus, as it would for a person: the caller gives it back."""
        sx, sy = 20, 660  # a corner where the window has no control
        program = subprocess.Popen([source, str(sx), str(sy), text], env=dict(self.env, QT_QPA_PLATFORM="xcb"),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        lines = Lines(program.stdout.fileno(), "drag_source")

        def said(what):
            line = lines.read(10)
            if not line.startswith(what):
                raise Failure(f"drag_source said {line!r}, not {what!r}")

        try:
            said("ready")
            self.x("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(program.pid))
            self.apart(sx + 50, sy + 20, double_click_interval)
            # The X drag and drop protocol goes by messages between the two
            # programs: each move waits for the target's answer to the last,
            # and the drop lands where the target last said it takes one.
            self.x("xdotool", "mousemove", str(sx + 50), str(sy + 20), "mousedown", "1", "sleep", "0.2",
                   *self.moves(sx + 50, sy + 20, x, y, "sleep", "0.1"),
                   "mousemove", str(x + 1), str(y), "sleep", "0.2", "mousemove", str(x), str(y), "sleep", "0.2",
                   "mouseup", "1")
            said("done")
        finally:
            program.kill()
            program.wait()
        self.last_press = ((x, y), time.monotonic())
