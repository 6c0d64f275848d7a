#!/usr/bin/python3
"""The same sessions of real input on every view of the drill, compared.

  compare.py --sessions surface_sessions [--qt sottrazione] [--site build-web/site [--page-on-x]]
             [--replay replays.txt] [--first-seed S] [--count N] [--actions A] [--report FILE]

The sessions come from surface_sessions (sessions.cpp): the random ones of N
seeds from S, A actions each, and those written out in a file (--replay);
each action as a line, with what the window built natively shows after it. Each view given plays the
same lines with its platform's real input and is read back after every action:
- the Qt program under its own Xvfb and session bus, with X input (xdotool,
  xclip for the clipboard), read through its test hook (app/testhook.h);
- the web page in headless Chromium, with the DevTools protocol's input events
  (mouse presses with their click count, keys with their modifiers, input
  method commits), read through the page's test hook (window.sottrazione);
- with --page-on-x, the page again in Chromium on its own Xvfb, with X input
  as the Qt program has it (the primary selection, keys a browser may take).
Every control's caption or text, visible, enabled, value, selection, the
boxes' descriptions, what was spoken and the focus must be the window's. A
difference prints the view, the seed, the step and the action, and ends that
view's session (what follows would differ anyway). Exit status: 0, 1 for
any difference, 77 when a tool or a program is missing.
"""
import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77


def skip(why):
    print(f"compare: skipped: {why}")
    sys.exit(SKIP)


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
    sessions, current, lines = [], None, out.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line.startswith("session "):
            current = {"seed": line.split()[1], "start": None, "steps": []}
            sessions.append(current)
            continue
        if line == "start" or line.startswith("action "):
            block = []
            while lines[i] != "--":
                block.append(lines[i])
                i += 1
            i += 1
            if line == "start":
                current["start"] = "\n".join(block)
            else:
                current["steps"].append((line[len("action "):], "\n".join(block)))
    return sessions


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

    def keys(self, verb, arg):
        """A key, a typed character, or a paste by Ctrl+V from the X clipboard."""
        if verb in ("key", "type"):
            self.key(arg)
        elif verb == "paste":
            self.select(unescaped(arg))
            self.key("ctrl+v")
        else:
            raise ValueError(f"{verb} {arg}")

    def __init__(self):
        for tool in ("Xvfb", "xdotool", "xclip", "xprop", "dbus-run-session"):
            if not shutil.which(tool):
                skip(f"{tool} is missing (scripts/install-deps)")
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, LC_ALL="C", LANG="C")
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.owners = {}
        self.last_press = (None, 0.0)

    def close(self):
        for owner in self.owners.values():
            owner.kill()
            owner.wait()
        self.xvfb.terminate()
        self.xvfb.wait()

    def x(self, *args):
        subprocess.run(args, env=self.env, check=True, stdout=subprocess.DEVNULL)

    def press(self, x, y, count, button, double_click_interval):
        # Presses meant as separate clicks must not make a double click.
        point, when = self.last_press
        if point == (x, y):
            time.sleep(max(0.0, double_click_interval - (time.monotonic() - when)))
        self.x("xdotool", "mousemove", str(x), str(y), "click", "--repeat", count, "--delay", "40",
               self.BUTTONS[button])
        self.last_press = ((x, y), time.monotonic())

    def key(self, combo):
        self.x("xdotool", "key", "--clearmodifiers", self.KEYS.get(combo, combo))

    def select(self, text, selection="clipboard"):
        """Puts text on the clipboard or the primary selection (xclip keeps owning it)."""
        if selection in self.owners:
            self.owners[selection].kill()
            self.owners[selection].wait()
        owner = subprocess.Popen(["xclip", "-selection", selection, "-i", "-quiet"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        self.owners[selection] = owner
        # xclip owns the selection once it has read its input; ask the server.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            got = subprocess.run(["xclip", "-selection", selection, "-o"], env=self.env, capture_output=True)
            if got.returncode == 0 and got.stdout == text.encode():
                return
            time.sleep(0.02)
        raise AssertionError(f"the {selection} did not take the text")


# ---- The Qt program ---------------------------------------------------------------

class QtView:
    name = "qt"

    def __init__(self, program):
        self.program = program
        self.screen = XDisplay()
        self.env = dict(self.screen.env, QT_QPA_PLATFORM="xcb", SOTTRAZIONE_TEST_HOOK="1")
        self.proc = None
        self.marks = 0

    def close(self):
        self.stop()
        self.screen.close()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            self.proc.wait()
        self.proc = None

    def start(self):
        self.stop()
        self.proc = subprocess.Popen(["dbus-run-session", "--", self.program], env=self.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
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

    def play(self, action, expect_end):
        verb, _, arg = action.partition(" ")
        if verb in ("tick", "focus", "commit"):
            return self.ask(action)
        if verb == "press":
            name, dx, dy, count, button = arg.split()
            x, y, w, h = map(int, self.ask_where(name))
            if w == 0:
                raise AssertionError(f"{name} is nowhere on the screen")
            if name in MENU_NAMES:
                px, py = x + w // 2, y + h // 2
            else:
                px, py = x + int(dx), y + int(dy)
            self.screen.press(px, py, count, button, 0.25)  # the hook's double click: 200 ms
        else:
            self.screen.keys(verb, arg)
        if expect_end:
            return "(unloaded)" if self.ended() else self.handled()
        shown = self.handled()
        if (verb == "press" and button == "right") or (verb == "key" and arg.endswith("Menu")):
            shown = self.ask("popup")  # the edit menu, left unchosen
        return shown

    def ask_where(self, name):
        self.send(f"where {name}")
        return self.line(10).split()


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

    def __init__(self, site):
        sys.path.insert(0, os.path.join(HERE, "..", "..", "web", "tests"))
        try:
            import harness
        except SystemExit as e:
            skip(str(e))
        self.harness = harness
        for path in (harness.CHROMIUM, harness.CHROMEDRIVER):
            if not os.access(path, os.X_OK):
                skip(f"{path} is missing (scripts/install-deps)")
        self.site = harness.Site(site)
        self.driver = self.browser()
        self.cdp = self.driver.execute_cdp_cmd

    def browser(self):
        return self.harness.chromium()

    def close(self):
        self.harness.quit_chromium(self.driver)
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
        """What the page shows once its own work after an input (a commit's end, a queued sync) is done."""
        self.driver.execute_async_script("const done = arguments[0]; setTimeout(() => requestAnimationFrame(() => done()), 0)")
        return self.read()

    def start(self):
        self.harness.Page(self.driver, self.site.url)
        # What is spoken: every line put in the live region since the last read.
        self.driver.execute_script("""
            window.spokenSince = [];
            new MutationObserver(() => {
              // (a line that repeats the last one ends in a no-break space, for Orca alone)
              const t = document.getElementById('announce').textContent.replace(/\u00a0$/, '');
              if (t) spokenSince.push(t);
            }).observe(document.getElementById('announce'), {childList: true, subtree: true, characterData: true});""")
        self.cdp("Browser.grantPermissions", {"origin": self.site.url.rstrip("/"),
                                              "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        return self.read()

    def read(self):
        if self.driver.execute_script("return !document.getElementById('closed').hidden"):
            return "(unloaded)"
        rows, wrong = self.driver.execute_script(self.harness.READ_PAGE)
        spoken = self.driver.execute_script("const s = spokenSince.join('. '); spokenSince = []; return s")
        rows = re.sub(r"(?m)^\(spoken\)\t.*$", lambda m: "(spoken)\t" + escaped(spoken), rows)
        return rows + "".join(f"\n(wrong) {w}" for w in wrong)

    def key(self, name, ctrl=False, alt=False, shift=False):
        if name in self.KEYS:
            key, code, vk = self.KEYS[name]
        else:  # a letter or a digit
            key, code, vk = name, ("Digit" if name.isdigit() else "Key") + name.upper(), ord(name.upper())
            if shift:
                key = key.upper()
        mods = (1 if alt else 0) | (2 if ctrl else 0) | (8 if shift else 0)
        text = key if len(key) == 1 and not ctrl and not alt else ""
        if name == "Return" and not ctrl and not alt:
            text = "\r"
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                "nativeVirtualKeyCode": vk, "modifiers": mods}
        if text:
            down.update(text=text, unmodifiedText=text)
        self.cdp("Input.dispatchKeyEvent", down)
        self.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                                            "nativeVirtualKeyCode": vk, "modifiers": mods})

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
        elif verb == "press":
            name, dx, dy, count, button = arg.split()
            x, y = self.point(name, dx, dy)
            buttons = {"left": 1, "right": 2, "middle": 4}[button]
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
            for n in range(1, int(count) + 1):
                for kind in ("mousePressed", "mouseReleased"):
                    self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                                          "buttons": buttons if kind == "mousePressed" else 0,
                                                          "clickCount": n})
        elif verb == "key":
            *mods, name = arg.split("+") if arg != "+" else ["+"]
            self.key(name, "ctrl" in mods, "alt" in mods, "shift" in mods)
        elif verb == "type":
            self.key(arg)
        elif verb == "paste":
            done = self.driver.execute_async_script(
                "const done = arguments[1]; navigator.clipboard.writeText(arguments[0]).then(() => done(true),"
                " (e) => done(String(e)))", unescaped(arg))
            if done is not True:
                raise AssertionError(f"the clipboard did not take the text: {done}")
            self.key("v", ctrl=True)
        else:
            raise ValueError(action)
        return self.settled()


class PageOnXView(PageView):
    """The page in Chromium on its own Xvfb, with real X input: what only a
    display shows (the X primary selection pasted by a middle press, keys the
    browser may take for itself: Ctrl+H, Ctrl+D, Alt+E...). Commits, ticks and
    the focus from outside go as on the headless page."""
    name = "page-x"

    def __init__(self, site):
        self.screen = XDisplay()
        super().__init__(site)

    def browser(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix="sottrazione-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = self.harness.CHROMIUM
        for flag in [f for f in self.harness.CHROMIUM_FLAGS if f != "--headless"] + [
                "--window-position=0,0", "--no-default-browser-check", "--password-store=basic",
                f"--user-data-dir={self.profile}"]:
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service(self.harness.CHROMEDRIVER, env=self.screen.env), options=options)
        driver.profile = self.profile
        return driver

    def close(self):
        super().close()
        self.screen.close()

    def start(self):
        shown = super().start()
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "chromium"], env=self.screen.env,
                                 capture_output=True, text=True).stdout.split()
        if windows:
            self.screen.x("xdotool", "windowfocus", "--sync", windows[-1])
        # Where the viewport lies on the screen, from where a pointer move lands.
        self.driver.execute_script("""
            window.lastMove = null;
            document.addEventListener('mousemove', (e) => {
              lastMove = [e.clientX, e.clientY, e.screenX - e.clientX, e.screenY - e.clientY];
            }, true);""")
        # The page goes full screen on the first gesture, and moves: a key that
        # is no input to the window (Shift alone) takes it there first, so that
        # no press of the session lands while it moves.
        self.screen.key("shift")
        try:
            wait_for(lambda: self.driver.execute_script("return document.fullscreenElement !== null"),
                     "full screen", timeout=5)
        except TimeoutError:
            pass
        self.marks = 0
        self.handled()  # where the viewport is now
        return shown

    def handled(self):
        """Once the X input sent so far has reached the page: a pointer move after it has. Where
        it lands also says where the viewport is now (it moves when the page goes full screen)."""
        self.marks += 1
        sx, sy = 1010 - self.marks % 2, 755  # the page has nothing there
        self.screen.x("xdotool", "mousemove", str(sx), str(sy))
        move = wait_for(lambda: self.driver.execute_script(
            "return lastMove && lastMove[0] + lastMove[2] === arguments[0] && lastMove[1] + lastMove[3] === arguments[1]"
            " && lastMove", sx, sy), "the input to arrive")
        self.offset = move[2:]

    def play(self, action, expect_end):
        verb, _, arg = action.partition(" ")
        if verb in ("tick", "focus", "commit"):
            return super().play(action, expect_end)
        if verb == "press":
            name, dx, dy, count, button = arg.split()
            x, y = self.point(name, dx, dy)
            if button == "middle":
                self.screen.select("12", "primary")  # what a middle press would paste on X
            self.screen.press(int(x + self.offset[0]), int(y + self.offset[1]), count, button, 0.6)
        else:
            self.screen.keys(verb, arg)
        self.handled()
        return self.settled()


def wait_for(probe, what, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.02)
    raise TimeoutError(f"timed out waiting for {what}")


# ---- Running --------------------------------------------------------------------------

def run(view, sessions, report):
    compared = differences = 0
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
    return compared, differences


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--sessions", required=True, help="the surface_sessions program")
    p.add_argument("--qt", help="the Qt program")
    p.add_argument("--site", help="the web page's site folder")
    p.add_argument("--page-on-x", action="store_true",
                   help="the page also in Chromium on Xvfb, with X input (slower)")
    p.add_argument("--first-seed", type=int, default=1)
    p.add_argument("--count", type=int, default=5)
    p.add_argument("--actions", type=int, default=60)
    p.add_argument("--replay", help="sessions written out, one a line (replays.txt), before the random ones")
    p.add_argument("--report", help="also write the differences to this file")
    args = p.parse_args()
    for program in [args.sessions] + ([args.qt] if args.qt else []):
        if not os.access(program, os.X_OK):
            skip(f"{program} is not built (scripts/build)")
    sessions = (read_sessions(args.sessions, 0, 0, 0, args.replay) if args.replay else []) + \
        (read_sessions(args.sessions, args.first_seed, args.count, args.actions) if args.count else [])
    lines = []

    def report(text):
        print(text, flush=True)
        lines.append(text)

    failed = False
    with tempfile.TemporaryDirectory(prefix="sottrazione-compare-") as work:
        for make in ([lambda: QtView(args.qt)] if args.qt else []) + \
                    ([lambda: PageView(args.site)] if args.site else []) + \
                    ([lambda: PageOnXView(args.site)] if args.site and args.page_on_x else []):
            view = make()
            try:
                started = time.monotonic()
                compared, differences = run(view, sessions, report)
            finally:
                view.close()
            report(f"{view.name}: {len(sessions)} sessions, {compared} actions compared with the window, "
                   f"{differences} differences ({time.monotonic() - started:.0f} s)")
            failed = failed or differences > 0
    if args.report:
        with open(args.report, "w") as f:
            f.write("\n".join(lines) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
