#!/usr/bin/python3
"""The same sessions of real input on every view of the drill, compared.

  compare.py --sessions views_sessions [--qt sottrazione_hooked]
             [--site build-web/site [--page-in chromium|firefox|chromium,firefox] [--page-on-x]]
             [--replay replays.txt] [--first-seed S] [--count N] [--actions A] [--report FILE]

The sessions come from views_sessions (sessions.cpp): the random ones of N
seeds from S, A actions each, and those written out in a file (--replay);
each action as a line, with what the window built natively shows after it. Each view given plays the
same lines with its platform's real input and is read back after every action:
- the Qt program under its own Xvfb and session bus, with X input (xdotool,
  xclip for the clipboard, drag_source for a text dragged from another
  program), read through the test hook of its test build (testhook.h,
  sottrazione_hooked);
- the web page in headless Chromium, with the DevTools protocol's input events
  (mouse presses with their click count, keys with their modifiers, input
  method commits), read through the page's test hook (window.sottrazione);
- with --page-in firefox, the page in Firefox, headless, over WebDriver BiDi
  (tests/kit/bridge.py): the same pointer and keys but for what BiDi has no
  input for (an input method, the Menu key, a text dragged from another
  program), which is counted and not played;
- with --page-on-x, the page again in Chromium on its own Xvfb, with X input
  as the Qt program has it (the primary selection, keys a browser may take,
  the X drag and drop protocol).
Every control's caption or text, visible, enabled, value, selection, the
boxes' descriptions, what was spoken and the focus must be the window's. A
difference prints the view, the seed, the step and the action, and ends that
view's session (what follows would differ anyway). Exit status: 0, 1 for
any difference, skipped (kit/skip.py) when a tool or a program is missing.
"""
import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

from kit import Desktop, skip, wait_until
from kit.sessions import parse as parse_sessions
from kit.browsers import chromium, firefox

def unescaped(s):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m.group(1), m.group(1)), s)


def escaped(s):
    return s.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def read_sessions(program, first, count, actions, replay=None):
    if replay:
        with open(replay) as f:
            out = subprocess.run([program, "--replay"], stdin=f, check=True, capture_output=True, text=True).stdout
    else:
        out = subprocess.run([program, str(first), str(count), str(actions)], check=True, capture_output=True,
                             text=True).stdout
    return parse_sessions(out)


def difference(expected, shown):
    """The lines that differ: '-' the window's, '+' the view's."""
    want, got = expected.split("\n"), shown.split("\n")
    out = [f"- {w}" for w in want if w not in got] + [f"+ {g}" for g in got if g not in want]
    return out


# ---- Real X input ----------------------------------------------------------------

class XDisplay:
    """An Xvfb of its own (no window manager) and what a person does on it:
    xdotool's pointer and keys, xclip's clipboard and primary selection."""
    KEYS = {",": "comma", ".": "period", "-": "minus", "+": "plus", " ": "space"}
    BUTTONS = {"left": "1", "middle": "2", "right": "3"}
    # The numeric keypad's keys: their keycodes in the server's keymap, and
    # whether Num Lock must be on (True), off (False) or either (None).
    KEYPAD = {**{f"KP_{d}": (c, True) for d, c in zip(range(10), (90, 87, 88, 89, 83, 84, 85, 79, 80, 81))},
              "KP_Decimal": (91, True), "KP_Add": (86, None), "KP_Subtract": (82, None), "KP_Enter": (104, None),
              "KP_Home": (79, False), "KP_Up": (80, False), "KP_Left": (83, False), "KP_Begin": (84, False),
              "KP_Right": (85, False), "KP_End": (87, False), "KP_Insert": (90, False), "KP_Delete": (91, False)}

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

    def __init__(self):
        for tool in ("Xvfb", "xdotool", "xclip", "xprop", "dbus-daemon"):
            if not shutil.which(tool):
                skip(f"{tool} is missing (scripts/install-deps)")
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

        def said(what):
            deadline = time.monotonic() + 10
            line = b""
            while not line.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([program.stdout], [], [], left)[0]:
                    raise TimeoutError(f"drag_source did not say {what}")
                chunk = os.read(program.stdout.fileno(), 1)
                if not chunk:
                    raise EOFError("drag_source ended")
                line += chunk
            if not line.startswith(what.encode()):
                raise AssertionError(f"drag_source said {line!r}")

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

    def key(self, combo):
        lock, combo = self.combo(combo)
        if lock:  # the lock on, the key, the lock off again
            self.x("xdotool", "key", *lock, combo, *lock)
        else:
            self.x("xdotool", "key", "--clearmodifiers", combo)

    def select(self, text, selection="clipboard"):
        """Puts text on the clipboard or the primary selection (xclip keeps owning it)."""
        self.input.own(text, selection)


# ---- The Qt program ---------------------------------------------------------------

class QtView:
    name = "qt"

    def __init__(self, program, drag_source):
        self.program = program
        self.drag_source = drag_source
        self.screen = XDisplay()
        self.env = dict(self.screen.env, QT_QPA_PLATFORM="xcb")
        self.proc = None
        self.marks = 0

    def close(self):
        self.stop()
        self.screen.close()

    def stop(self):
        if self.proc:
            self.screen.desktop.stop_program(self.proc)
        self.proc = None

    def start(self):
        self.stop()
        self.screen.forget_selections()
        self.proc = self.screen.desktop.spawn("program", [self.program], env=self.env, stdin=subprocess.PIPE,
                                              stdout=subprocess.PIPE)
        self.buffer = b""
        first = self.line(10)
        if not first.startswith("window "):
            raise AssertionError(f"the program's hook said {first!r}")
        self.window = first.split()[1]
        self.block()
        # No window manager: the window is given the X focus, as a person's click would.
        self.screen.x("xdotool", "windowfocus", "--sync", self.window)
        return self.handled()

    def line(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                raise TimeoutError("the program did not answer")
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise EOFError("the program ended")
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line.decode()

    def block(self, timeout=10):
        lines = []
        while True:
            line = self.line(timeout)
            if line == "--":
                return "\n".join(lines)
            lines.append(line)

    def send(self, command):
        self.proc.stdin.write(command.encode() + b"\n")
        self.proc.stdin.flush()

    def ask(self, command):
        self.send(command)
        return self.block()

    def handled(self):
        """What the window shows once all the X input sent so far is handled."""
        self.marks += 1
        self.screen.x("xprop", "-id", self.window, "-f", "CUT_BUFFER7", "8s", "-set", "CUT_BUFFER7", str(self.marks))
        return self.block()

    def ended(self):
        deadline = time.monotonic() + 10
        while self.proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.proc.poll() is not None

    def place(self, name, dx, dy):
        """Where a press on control name lands on the screen."""
        x, y, w, h = map(int, self.ask_where(name))
        if w == 0:
            raise AssertionError(f"{name} is nowhere on the screen")
        if name in MENU_NAMES:
            return x + w // 2, y + h // 2
        return x + int(dx), y + int(dy)

    def play(self, action, expect_end):
        verb, _, arg = action.partition(" ")
        if verb in ("tick", "focus", "commit"):
            return self.ask(action)
        if verb == "drop":
            name, dx, dy, text = arg.split(" ", 3)
            self.screen.drop(self.drag_source, *self.place(name, dx, dy), unescaped(text), 0.25)
            self.screen.x("xdotool", "windowfocus", "--sync", self.window)
        elif verb == "press":
            name, dx, dy, count, button = arg.split()
            self.screen.press(*self.place(name, dx, dy), count, button, 0.25)  # the hook's double click: 200 ms
        elif verb == "drag":
            name, dx, dy, to, dx2, dy2 = arg.split()
            self.screen.drag(*self.place(name, dx, dy), *self.place(to, dx2, dy2), 0.25)
        elif verb == "choose":
            name, dx, dy, entry = arg.split(" ", 3)
            self.screen.press(*self.place(name, dx, dy), "1", "right", 0.25)
            self.handled()
            x, y, w, h, enabled = map(int, self.ask_line(f"entry {['Cut', 'Copy', 'Paste'].index(entry)}").split())
            if w and enabled:
                self.screen.press(x + w // 2, y + h // 2, "1", "left", 0.25)
            self.handled()
            return self.ask("popup")  # an entry not offered leaves the menu open: it goes unchosen
        else:
            self.screen.keys(verb, arg, lambda: int(self.ask_line("presses")))
        if expect_end:
            return "(unloaded)" if self.ended() else self.handled()
        shown = self.handled()
        if (verb == "press" and button == "right") or (verb == "key" and arg.endswith("Menu")):
            shown = self.ask("popup")  # the edit menu, left unchosen
        return shown

    def ask_where(self, name):
        return self.ask_line(f"where {name}").split()

    def ask_line(self, command):
        self.send(command)
        return self.line(10)


MENU_NAMES = {"italiano", "English", "francais", "Spagnolo"}


# ---- The web page -------------------------------------------------------------------

class PageView:
    name = "page"
    # key name -> (DOM key, DOM code, Windows key code)
    KEYS = {"Tab": ("Tab", "Tab", 9), "Left": ("ArrowLeft", "ArrowLeft", 37), "Right": ("ArrowRight", "ArrowRight", 39),
            "Home": ("Home", "Home", 36), "End": ("End", "End", 35), "Delete": ("Delete", "Delete", 46),
            "BackSpace": ("Backspace", "Backspace", 8), "Return": ("Enter", "Enter", 13),
            "Escape": ("Escape", "Escape", 27), "space": (" ", "Space", 32), "Menu": ("ContextMenu", "ContextMenu", 93),
            ",": (",", "Comma", 188), ".": (".", "Period", 190), "-": ("-", "Minus", 189), "+": ("+", "Equal", 187)}
    # The numeric keypad's keys, as a browser has them with Num Lock on (digits) or off.
    KEYPAD = {**{f"KP_{d}": (str(d), f"Numpad{d}", 96 + d) for d in range(10)},
              "KP_Decimal": (".", "NumpadDecimal", 110), "KP_Add": ("+", "NumpadAdd", 107),
              "KP_Subtract": ("-", "NumpadSubtract", 109), "KP_Enter": ("Enter", "NumpadEnter", 13),
              "KP_Home": ("Home", "Numpad7", 36), "KP_Up": ("ArrowUp", "Numpad8", 38),
              "KP_Left": ("ArrowLeft", "Numpad4", 37), "KP_Begin": ("Clear", "Numpad5", 12),
              "KP_Right": ("ArrowRight", "Numpad6", 39), "KP_End": ("End", "Numpad1", 35),
              "KP_Insert": ("Insert", "Numpad0", 45), "KP_Delete": ("Delete", "NumpadDecimal", 46)}

    def __init__(self, site):
        try:
            from kit import page
        except SystemExit as e:
            skip(str(e))
        self.page = page
        missing = self.missing()
        if missing:
            skip(missing)
        self.site = page.Site(site)
        self.driver = self.browser()
        self.cdp = getattr(self.driver, "execute_cdp_cmd", None)

    def missing(self):
        return chromium.missing()

    def browser(self):
        return chromium.launch()

    def close(self):
        chromium.quit(self.driver)
        self.site.stop()

    def point(self, name, dx, dy):
        """Where a press on control name lands, in the viewport."""
        r = self.driver.execute_script(
            "const e = document.getElementById('c-' + arguments[0]) || document.getElementById('m-' + arguments[0]);"
            "const r = e.getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height, e.offsetWidth || r.width, e.offsetHeight || r.height]", name)
        if name in MENU_NAMES:
            return r[0] + r[2] / 2, r[1] + r[3] / 2
        # The page scales the window to its screen: pixels of the window's own
        # are that many of the page's.
        return r[0] + int(dx) * r[2] / r[4], r[1] + int(dy) * r[3] / r[5]

    def settled(self):
        """What the page shows once its own work after an input (a commit's end, a queued sync, the
        clipboard read for an edit menu's Paste) is done."""
        self.driver.execute_async_script(
            "const done = arguments[0]; Promise.resolve(window.sottrazione && sottrazione.settled && sottrazione.settled())"
            ".then(() => setTimeout(() => requestAnimationFrame(() => done()), 0))")
        return self.read()

    def start(self):
        self.page.Page(self.driver, self.site.url)
        self.listen()
        self.grant_clipboard()
        self.write_clipboard("")  # a session starts with nothing to paste
        return self.read()

    def listen(self):
        # What is spoken: every line put in the live region since the last read.
        self.driver.execute_script("""
            window.spokenSince = [];
            new MutationObserver(() => {
              // (a line that repeats the last one ends in a no-break space, for Orca alone)
              const t = document.getElementById('announce').textContent.replace(/\u00a0$/, '');
              if (t) spokenSince.push(t);
            }).observe(document.getElementById('announce'), {childList: true, subtree: true, characterData: true});""")

    def grant_clipboard(self):
        self.cdp("Browser.grantPermissions", {"origin": self.site.url.rstrip("/"),
                                              "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def write_clipboard(self, text):
        done = self.driver.execute_async_script(
            "const done = arguments[1]; navigator.clipboard.writeText(arguments[0]).then(() => done(true),"
            " (e) => done(String(e)))", text)
        if done is not True:
            raise AssertionError(f"the clipboard did not take the text: {done}")

    def read(self):
        if self.driver.execute_script("return !document.getElementById('closed').hidden"):
            return "(unloaded)"
        rows, wrong = self.driver.execute_script(self.page.READ_PAGE)
        spoken = self.driver.execute_script("const s = spokenSince.join('. '); spokenSince = []; return s")
        rows = re.sub(r"(?m)^\(spoken\)\t.*$", lambda m: "(spoken)\t" + escaped(spoken), rows)
        return rows + "".join(f"\n(wrong) {w}" for w in wrong)

    def key(self, name, ctrl=False, alt=False, shift=False, times=1):
        """A key with its modifiers; held down, it comes `times` times (the last ones as the keyboard's repeats)."""
        location = 0
        if name in self.KEYPAD:
            (key, code, vk), location = self.KEYPAD[name], 3
        elif name in self.KEYS:
            key, code, vk = self.KEYS[name]
        else:  # a letter or a digit
            key, code, vk = name, ("Digit" if name.isdigit() else "Key") + name.upper(), ord(name.upper())
            if shift:
                key = key.upper()
        mods = (1 if alt else 0) | (2 if ctrl else 0) | (8 if shift else 0)
        text = key if len(key) == 1 and not ctrl and not alt else ""
        if key == "Enter" and not ctrl and not alt:
            text = "\r"
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                "nativeVirtualKeyCode": vk, "modifiers": mods, "location": location}
        if text:
            down.update(text=text, unmodifiedText=text)
        for n in range(times):
            self.cdp("Input.dispatchKeyEvent", dict(down, autoRepeat=n > 0))
        self.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                                            "nativeVirtualKeyCode": vk, "modifiers": mods, "location": location})

    def mouse(self, x, y, count, button):
        """A press and its release at a point, for each press of a double or triple click."""
        buttons = {"left": 1, "right": 2, "middle": 4}[button]
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for n in range(1, int(count) + 1):
            for kind in ("mousePressed", "mouseReleased"):
                self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                                      "buttons": buttons if kind == "mousePressed" else 0,
                                                      "clickCount": n})

    def drag(self, x, y, x2, y2):
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        self.cdp("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y, "button": "left", "buttons": 1,
                                              "clickCount": 1})
        for step in range(1, 5):
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x + (x2 - x) * step / 4,
                                                  "y": y + (y2 - y) * step / 4, "button": "left", "buttons": 1})
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x2, "y": y2, "button": "left",
                                              "buttons": 0, "clickCount": 1})

    def menu_entry(self, index):
        """The middle of entry index of the edit menu open on the page, and whether it can be chosen; or None."""
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            got = self.driver.execute_script(
                "const m = document.querySelector('.editmenu'); if (!m) return null;"
                "const b = m.querySelectorAll('button')[arguments[0]]; const r = b.getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2, !b.disabled]", index)
            if got:
                return got
            time.sleep(0.02)
        return None

    def play(self, action, expect_end):
        verb, _, arg = action.partition(" ")
        if verb == "tick":
            self.driver.execute_script("for (let i = 0; i < arguments[0]; i++) sottrazione.tick()", int(arg))
        elif verb == "focus":
            self.driver.execute_script("const e = document.getElementById('c-' + arguments[0]); if (e) e.focus()", arg)
        elif verb == "commit":
            text = unescaped(arg)
            self.cdp("Input.imeSetComposition", {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
            self.cdp("Input.insertText", {"text": text})
        elif verb == "drop":
            # A text dragged from elsewhere and let go on the box.
            name, dx, dy, text = arg.split(" ", 3)
            x, y = self.point(name, dx, dy)
            data = {"items": [{"mimeType": "text/plain", "data": unescaped(text)}], "dragOperationsMask": 1}
            for kind in ("dragEnter", "dragOver", "drop"):
                self.cdp("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})
        elif verb == "press":
            name, dx, dy, count, button = arg.split()
            self.mouse(*self.point(name, dx, dy), count, button)
        elif verb == "drag":
            name, dx, dy, to, dx2, dy2 = arg.split()
            self.drag(*self.point(name, dx, dy), *self.point(to, dx2, dy2))
        elif verb == "choose":
            name, dx, dy, entry = arg.split(" ", 3)
            self.mouse(*self.point(name, dx, dy), 1, "right")
            got = self.menu_entry(["Cut", "Copy", "Paste"].index(entry))
            if got and got[2]:  # an entry not offered leaves the menu open: it goes unchosen
                self.mouse(got[0], got[1], 1, "left")
        elif verb in ("key", "hold"):
            spec, times = arg.rsplit(" ", 1) if verb == "hold" else (arg, 1)
            *mods, name = spec.split("+") if spec != "+" else ["+"]
            self.key(name, "ctrl" in mods, "alt" in mods, "shift" in mods, int(times))
        elif verb == "type":
            self.key(arg)
        elif verb == "paste":
            self.write_clipboard(unescaped(arg))
            self.key("v", ctrl=True)
        elif verb == "altgr":
            raise Unplayable("AltGr, which the browser's automation cannot hold")
        else:
            raise ValueError(action)
        return self.settled()


class PageOnXView(PageView):
    """The page in Chromium on its own Xvfb, with real X input: what only a
    display shows (the X primary selection pasted by a middle press, keys the
    browser may take for itself: Ctrl+H, Ctrl+D, Alt+E...). Commits, ticks and
    the focus from outside go as on the headless page."""
    name = "page-x"

    def __init__(self, site, drag_source):
        self.screen = XDisplay()
        self.drag_source = drag_source
        super().__init__(site)

    def browser(self):
        return chromium.launch(headless=False, env=self.screen.env, extra_flags=[
            "--window-position=0,0", "--no-default-browser-check", "--password-store=basic"])

    def close(self):
        super().close()
        self.screen.close()

    def start(self):
        self.screen.forget_selections()
        shown = super().start()
        windows = self.screen.input.windows("--class", "chromium")
        self.window = windows[-1] if windows else None
        if self.window:
            self.screen.x("xdotool", "windowfocus", "--sync", self.window)
        # Where the viewport lies on the screen, from where a pointer move lands.
        self.driver.execute_script("""
            window.keyPresses = 0;
            addEventListener('keydown', () => keyPresses++, true);
            window.lastMove = null;
            document.addEventListener('mousemove', (e) => {
              lastMove = [e.clientX, e.clientY, e.screenX - e.clientX, e.screenY - e.clientY];
            }, true);""")
        # The page goes full screen on the first gesture, and moves: a click
        # where the page has nothing, no input to the window, takes it there
        # first, so that no press of the session lands while it moves.
        self.screen.x("xdotool", "mousemove", "1010", "755", "click", "1")
        wait_until("full screen", lambda: self.driver.execute_script("return document.fullscreenElement !== null"),
                   timeout=5)
        self.marks = 0
        self.handled()  # where the viewport is now
        return shown

    def handled(self):
        """Once the X input sent so far has reached the page: a pointer move after it has. Where
        it lands also says where the viewport is now (it moves when the page goes full screen)."""
        self.marks += 1
        sx, sy = 1010 - self.marks % 2, 755  # the page has nothing there
        self.screen.x("xdotool", "mousemove", str(sx), str(sy))
        move = wait_until("the input to arrive", lambda: self.driver.execute_script(
            "return lastMove && lastMove[0] + lastMove[2] === arguments[0] && lastMove[1] + lastMove[3] === arguments[1]"
            " && lastMove", sx, sy))
        self.offset = move[2:]

    def mouse(self, x, y, count, button):
        self.screen.press(int(x + self.offset[0]), int(y + self.offset[1]), str(count), button, 0.6)
        self.handled()

    def drag(self, x, y, x2, y2):
        ox, oy = self.offset
        self.screen.drag(int(x + ox), int(y + oy), int(x2 + ox), int(y2 + oy), 0.6)
        self.handled()

    def play(self, action, expect_end):
        verb, _, arg = action.partition(" ")
        if verb == "drop":
            name, dx, dy, text = arg.split(" ", 3)
            x, y = self.point(name, dx, dy)
            self.screen.drop(self.drag_source, int(x + self.offset[0]), int(y + self.offset[1]), unescaped(text), 0.6)
            if self.window:
                self.screen.x("xdotool", "windowfocus", "--sync", self.window)
            self.handled()
            return self.settled()
        if verb in ("tick", "focus", "commit", "press", "drag", "choose"):
            if verb == "press" and arg.endswith(" middle"):
                self.screen.select("12", "primary")  # what a middle press would paste on X
            return super().play(action, expect_end)
        self.screen.keys(verb, arg, lambda: self.driver.execute_script("return keyPresses"))
        self.handled()
        return self.settled()


class Unplayable(Exception):
    """An action the view's platform cannot give the page (the reason says which). The
    session ends there, since the window had an input the page had not, unless the
    window takes nothing from the action either (ignored_by_window)."""

    def __init__(self, reason, ignored_by_window=False):
        super().__init__(reason)
        self.ignored_by_window = ignored_by_window


class FirefoxPageView(PageView):
    """The page in Firefox, headless, driven over WebDriver BiDi (tests/kit/bridge.py):
    pointer presses, drags, keys with their modifiers, held keys, the keypad, typed
    text. What BiDi cannot give is not played (Unplayable), nor what Firefox keeps
    from the page (Escape in full screen): an input method (a commit
    is typed, as text from the keyboard, unless it holds a control character or one
    beyond the 16-bit range, which Firefox types as its two UTF-16 halves), the
    Menu key (WebDriver has no key value for it), a text dragged from another
    program."""
    name = "page-firefox"
    # key name -> WebDriver's key value (Selenium's Keys): the keypad's by their own
    # values, so that the page has them at the keypad's place
    KEY_VALUES = {"Tab": "\ue004", "Left": "\ue012", "Right": "\ue014", "Home": "\ue011", "End": "\ue010",
                  "Delete": "\ue017", "BackSpace": "\ue003", "Return": "\ue006", "Escape": "\ue00c", "space": " ",
                  **{f"KP_{d}": chr(0xE01A + d) for d in range(10)},
                  "KP_Decimal": "\ue028", "KP_Add": "\ue025", "KP_Subtract": "\ue027", "KP_Enter": "\ue007",
                  "KP_End": "\ue056", "KP_Home": "\ue057", "KP_Left": "\ue058", "KP_Up": "\ue059",
                  "KP_Right": "\ue05a", "KP_Insert": "\ue05c", "KP_Delete": "\ue05d", "KP_Begin": "\ue005"}
    MODIFIERS = {"ctrl": "\ue009", "alt": "\ue00a", "shift": "\ue008"}

    def missing(self):
        return firefox.missing()

    def browser(self):
        return firefox.launch()

    def close(self):
        firefox.quit(self.driver)
        self.site.stop()

    def grant_clipboard(self):
        pass  # the profile lets the test's scripts use the clipboard (tests/kit/bridge.py)

    def start(self):
        self.driver.call("release")  # no key or button left down by the session before
        return super().start()

    def mouse(self, x, y, count, button):
        # Firefox counts the presses of one chain of actions as one click, a double or a triple.
        b = {"left": 0, "middle": 1, "right": 2}[button]
        self.driver.perform(("mouse", [{"type": "pointerMove", "x": round(x), "y": round(y)}] +
                             [{"type": t, "button": b} for _ in range(int(count)) for t in ("pointerDown", "pointerUp")]))

    def drag(self, x, y, x2, y2):
        # The page is the whole screen: a pointer dragged past its edge stops there
        # (and BiDi moves no pointer out of the viewport).
        w, h = self.driver.execute_script("return [innerWidth, innerHeight]")
        x2, y2 = min(max(x2, 0), w - 1), min(max(y2, 0), h - 1)
        moves = [{"type": "pointerMove", "x": round(x + (x2 - x) * step / 4), "y": round(y + (y2 - y) * step / 4)}
                 for step in range(1, 5)]
        self.driver.perform(("mouse", [{"type": "pointerMove", "x": round(x), "y": round(y)},
                                       {"type": "pointerDown", "button": 0}] + moves + [{"type": "pointerUp", "button": 0}]))

    def key(self, name, ctrl=False, alt=False, shift=False, times=1):
        if name == "Menu":
            raise Unplayable("the Menu key")
        value = self.KEY_VALUES.get(name, name)
        if shift and len(name) == 1 and name.isalpha():
            value = name.upper()
        mods = [self.MODIFIERS[m] for m, on in (("ctrl", ctrl), ("alt", alt), ("shift", shift)) if on]
        actions = [{"type": "keyDown", "value": m} for m in mods] + [{"type": "keyDown", "value": value}] * int(times) + \
            [{"type": "keyUp", "value": value}] + [{"type": "keyUp", "value": m} for m in reversed(mods)]
        self.driver.perform(("key", actions))

    def play(self, action, expect_end):
        verb, _, arg = action.partition(" ")
        if verb == "drop":  # (the window takes no text dropped on a box)
            raise Unplayable("a text dragged from another program", ignored_by_window=True)
        if action == "key Escape" and self.driver.execute_script("return document.fullscreenElement !== null"):
            # Firefox has no Keyboard Lock: Escape leaves full screen and the page never has it.
            super().play(action, expect_end)
            raise Unplayable("Escape in full screen, which Firefox keeps to leave it")
        if verb == "commit":
            text = unescaped(arg)
            if any(ord(c) < 0x20 or ord(c) == 0x7F for c in text):
                raise Unplayable("an input method's commit of a control character")
            if any(ord(c) > 0xFFFF for c in text):  # Firefox types it as its two UTF-16 halves
                raise Unplayable("an input method's commit beyond the 16-bit range")
            self.driver.perform(("key", [{"type": t, "value": g} for g in text for t in ("keyDown", "keyUp")]))
            return self.settled()
        return super().play(action, expect_end)


# ---- Running --------------------------------------------------------------------------

def run(view, sessions, report):
    """(actions compared, differences, {reason: count} of the actions the view could not play)."""
    compared = differences = 0
    unplayed = {}
    for s in sessions:
        try:
            shown = view.start()
        except Exception as e:  # noqa: BLE001
            report(f"{view.name}: seed {s['seed']}: the view did not start: {e}")
            differences += 1
            continue
        diff = difference(s["start"], shown)
        if diff:
            report(f"{view.name}: seed {s['seed']}, at the start:\n  " + "\n  ".join(diff))
            differences += 1
            continue
        for step, (action, expected) in enumerate(s["steps"], 1):
            try:
                shown = view.play(action, expected == "(unloaded)")
            except Unplayable as e:
                unplayed[str(e)] = unplayed.get(str(e), 0) + 1
                if e.ignored_by_window:
                    continue
                report(f"{view.name}: seed {s['seed']}, step {step}: {action!r} does not reach the page here"
                       f" ({e}); the session ends there")
                break
            except Exception as e:  # noqa: BLE001
                shown = f"(failed) {e.__class__.__name__}: {e}"
            compared += 1
            diff = difference(expected, shown)
            if not diff:
                continue
            differences += 1
            steps = " | ".join(a for a, _ in s["steps"][:step])
            report(f"{view.name}: seed {s['seed']}, step {step}, after {action!r}:\n  " + "\n  ".join(diff)
                   + f"\n  steps (to replay): {steps}")
            break
    return compared, differences, unplayed


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--sessions", required=True, help="the views_sessions program")
    p.add_argument("--qt", help="the Qt program's test build (sottrazione_hooked)")
    p.add_argument("--site", help="the web page's site folder")
    p.add_argument("--page-in", default="chromium",
                   help="the browsers the page is played in, headless: chromium, firefox, or both (chromium,firefox)")
    p.add_argument("--page-on-x", action="store_true",
                   help="the page also in Chromium on Xvfb, with X input (slower)")
    p.add_argument("--drag-source", help="the drag_source program (a text dragged onto the views on X); "
                                         "by default beside the views_sessions program")
    p.add_argument("--first-seed", type=int, default=1)
    p.add_argument("--count", type=int, default=5)
    p.add_argument("--actions", type=int, default=60)
    p.add_argument("--replay", help="sessions written out, one a line (replays.txt), before the random ones")
    p.add_argument("--report", help="also write the differences to this file")
    args = p.parse_args()
    args.drag_source = args.drag_source or os.path.join(os.path.dirname(args.sessions), "drag_source")
    for program in [args.sessions, args.drag_source] + ([args.qt] if args.qt else []):
        if not os.access(program, os.X_OK):
            skip(f"{program} is not built (scripts/build)")
    sessions = (read_sessions(args.sessions, 0, 0, 0, args.replay) if args.replay else []) + \
        (read_sessions(args.sessions, args.first_seed, args.count, args.actions) if args.count else [])
    lines = []

    def report(text):
        print(text, flush=True)
        lines.append(text)

    engines = args.page_in.split(",")
    failed = False
    with tempfile.TemporaryDirectory(prefix="sottrazione-compare-") as work:
        for make in ([lambda: QtView(args.qt, args.drag_source)] if args.qt else []) + \
                    ([lambda: PageView(args.site)] if args.site and "chromium" in engines else []) + \
                    ([lambda: FirefoxPageView(args.site)] if args.site and "firefox" in engines else []) + \
                    ([lambda: PageOnXView(args.site, args.drag_source)] if args.site and args.page_on_x else []):
            view = make()
            try:
                started = time.monotonic()
                compared, differences, unplayed = run(view, sessions, report)
            finally:
                view.close()
            report(f"{view.name}: {len(sessions)} sessions, {compared} actions compared with the window, "
                   f"{differences} differences ({time.monotonic() - started:.0f} s)"
                   + "".join(f"; not given to the page: {n} x {why}" for why, n in sorted(unplayed.items())))
            failed = failed or differences > 0
    if args.report:
        with open(args.report, "w") as f:
            f.write("\n".join(lines) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
