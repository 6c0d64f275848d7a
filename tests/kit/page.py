"""The drill's page in a browser, as the tests have it: the site served from
127.0.0.1, the page loaded and given the session language's steps by its
engine's player (kit/players: the DevTools protocol in Chromium, WebDriver
actions in WebKit, WebDriver BiDi in Firefox), its controls read back from
the DOM and checked against the window; and the same window built natively,
the desktop's side of every comparison. The browsers themselves:
kit/browsers."""
import argparse
import concurrent.futures
import functools
import glob
import http.server
import importlib
import os
import shutil
import subprocess
import sys
import threading
import unittest

from kit import sessions
from kit.wait import wait_until

try:
    # (Selenium's, for the players of kit/players and the tests)
    from selenium.webdriver.common.action_chains import ActionChains  # noqa: F401
    from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: F401
    from selenium.webdriver.common.keys import Keys  # noqa: F401
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError as e:  # pragma: no cover
    raise SystemExit(f"browser tests: python3-selenium is missing ({e}); run scripts/install-deps") from e


class Site:
    """The site folder served over HTTP on 127.0.0.1, on a free port. The files
    named in `hold` are sent only once release() is called (a module that has
    not arrived yet)."""

    def __init__(self, folder, hold=()):
        if not os.path.isfile(os.path.join(folder, "index.html")):
            raise SystemExit(f"browser tests: no site in {folder}; build it with scripts/web")
        self.gate = threading.Event()
        if not hold:
            self.gate.set()
        gate, held = self.gate, {"/" + name for name in hold}

        class Holding(Quiet):
            def do_GET(self):
                if self.path.split("?")[0] in held:
                    gate.wait(120)
                super().do_GET()

        handler = functools.partial(Holding, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def release(self):
        self.gate.set()

    def stop(self):
        self.gate.set()
        self.server.shutdown()
        self.server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


# What every control shows, read from the window through the page's test hook,
# with every element checked against it: a row per control as the native
# session prints it, and the list of elements that show something else.
READ_PAGE = r"""
const esc = (s) => s.replace(/\\/g, "\\\\").replace(/\t/g, "\\t").replace(/\r/g, "\\r").replace(/\n/g, "\\n");
const rows = [], wrong = [];
for (const c of sottrazione.states()) {
  if (c.kind === "Timer" || c.kind === "MenuEntry") continue;
  const clock = c.name === "ora" || c.name === "giorno";
  // a box's selection counted in characters, as the window counts it
  const chars = (units) => [...c.text.slice(0, units)].length;
  const more = c.kind === "TextBox" ? esc(c.text) + "\t" + chars(c.anchor) + "," + chars(c.caret)
             : c.kind === "OptionButton" ? (c.value ? "1" : "0") : "";
  rows.push([c.name, c.visible ? "1" : "0", c.enabled ? "1" : "0", clock ? "" : esc(c.caption), more].join("\t"));
  const el = document.getElementById("c-" + c.name);
  const shown = {hidden: el.hidden};
  const want = {hidden: !c.visible};
  if (c.kind === "CommandButton") {
    shown.text = el.textContent; want.text = c.caption;
    shown.disabled = el.disabled; want.disabled = !c.enabled;
  } else if (c.kind === "Label") {
    shown.text = el.textContent; want.text = c.caption.replace(/\r\n?/g, "\n");
  } else if (c.kind === "Frame") {
    shown.text = el.querySelector(".caption").textContent; want.text = c.caption;
  } else if (c.kind === "OptionButton") {
    shown.text = el.textContent; want.text = c.caption;
    shown.checked = el.getAttribute("aria-checked"); want.checked = String(c.value);
    shown.disabled = el.getAttribute("aria-disabled"); want.disabled = String(!c.enabled);
  } else if (c.kind === "TextBox") {
    shown.text = el.value; want.text = c.text;
    shown.disabled = el.disabled; want.disabled = !c.enabled;
    if (document.activeElement === el) {
      shown.selection = [el.selectionStart, el.selectionEnd];
      want.selection = [Math.min(c.anchor, c.caret), Math.max(c.anchor, c.caret)];
    }
  }
  if (JSON.stringify(shown) !== JSON.stringify(want)) wrong.push([c.name, shown, want]);
}
for (const c of sottrazione.states())
  if (c.kind === "TextBox")
    rows.push("(described) " + c.name + "\t" + esc(document.getElementById("d-" + c.name).textContent));
// What the last step made appear, in the live region if anything did (where a line
// stays until the next; one that repeats the last ends in a no-break space, not read).
const said = sottrazione.said();
const line = document.getElementById("announce").textContent.replace(/\u00a0$/, "");
if (said !== "" && line !== said) wrong.push(["announce", line, said]);
rows.push("(spoken)\t" + esc(said));
const f = sottrazione.focus();
rows.push("(focus)\t" + (f || ""));
// The focus on its control's element, or on the menu bar's item (the only one in the tab sequence).
if (f && document.activeElement !== (document.getElementById("c-" + f) || document.getElementById("m-" + f)))
  wrong.push(["focus", document.activeElement && document.activeElement.id, f]);
for (const m of document.querySelectorAll("#menubar [role=menuitem]"))
  if ((m.tabIndex === 0) !== (m.id === "m-" + f)) wrong.push(["tabindex", m.id, m.tabIndex]);
return [rows.join("\n"), wrong];
"""


class Page:
    """The drill's page in one browser tab, driven with real input events."""

    def __init__(self, driver, url, hold_clock=True, started=True):
        """started=False: back once the first screen is painted, before the
        window's module has started (then start() waits for it)."""
        self.driver = driver
        self.url = url
        self.input = importlib.import_module("kit.players." + driver.engine).PAGE(driver, url)
        # A page left in full screen gives the window its size back as the next
        # one loads, scaling it anew under the pointer: that is waited for first.
        driver.execute_async_script("""
            const done = arguments[0];
            if (!document.fullscreenElement) done();
            else document.exitFullscreen().then(() => requestAnimationFrame(() => done()), () => done());""")
        driver.get(url)
        if started:
            self.start(hold_clock)
        else:
            wait_until("the first screen to be painted", lambda: driver.execute_script(
                "return location.href === arguments[0] && performance.getEntriesByName('first-contentful-paint').length > 0",
                url), timeout=60)

    def start(self, hold_clock=True, timeout=20):
        WebDriverWait(self.driver, timeout).until(
            lambda d: d.execute_script(
                "return location.href === arguments[0] && document.documentElement?.dataset.ready === 'true'", self.url),
            "the page did not start (no WebAssembly, or the module failed to load)")
        if hold_clock:
            self.driver.execute_script("sottrazione.holdClock()")

    def element(self, name):
        found = self.driver.find_elements("id", "c-" + name) or self.driver.find_elements("id", "m-" + name)
        if not found:
            raise AssertionError(f"no element for control {name}")
        return found[0]

    def centre(self, element):
        return self.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect(); return [Math.floor(r.x + r.width / 2), Math.floor(r.y + r.height / 2)]",
            element)

    # ----- input: the engine's player (kit/players) -----------------------------------

    def step(self, step, number=None):
        """A step of the session language, short forms and all (kit/sessions.py), once the page is done with it."""
        try:
            self._step(step)
        except Exception as e:
            where = f"step {number} " if number is not None else "step "
            raise AssertionError(f"{where}{step!r} failed: {e.__class__.__name__}: {str(e).splitlines()[0]}") from None

    def _step(self, step):
        for line in sessions.full_form(step, self.size):
            self.input.give(line)
        self.input.settle()

    def size(self, name):
        """A control's width and height in the window's own pixels."""
        return self.driver.execute_script(
            "const e = document.getElementById('c-' + arguments[0]) || document.getElementById('m-' + arguments[0]);"
            "return [e.offsetWidth, e.offsetHeight]", name)

    def click(self, name):
        """A press and release at the middle of the control."""
        self.step("click " + name)

    def press_at(self, x, y, button=0, count=1):
        """Presses of a button (WebDriver's number) at a point of the viewport (count: a double or triple click)."""
        self.input.press_at(x, y, button, count)

    def keys(self, *keys):
        """WebDriver's key values (Selenium's Keys) or typed characters, one after another."""
        self.input.send_keys(*keys)

    def chord(self, modifier, key):
        self.input.chord(modifier, key)

    def paste(self, text):
        """Text put on the clipboard, then pasted with Ctrl+V."""
        self.input.paste(text)

    def clipboard(self):
        return self.input.read_clipboard()

    def grant_clipboard(self):
        self.input.grant_clipboard()

    def tick(self, n):
        self.driver.execute_script("for (let i = 0; i < arguments[0]; i++) sottrazione.tick()", n)

    # ----- what it shows ------------------------------------------------------------

    def read(self):
        """(rows as the native session prints them, elements that disagree with the window)."""
        return self.driver.execute_script(READ_PAGE)

    def state(self, name):
        return self.driver.execute_script("return sottrazione.state(arguments[0])", name)

    def caption(self, name):
        return self.state(name)["caption"]

    def text(self, name):
        return self.element(name).get_property("value")

    def keep_errors(self):
        """The page's errors kept from here on, where errors() reads them (a browser without a log of them)."""
        self.input.keep_errors()

    def errors(self):
        return self.input.errors()


class NativeWindow:
    """The window built natively from the same sources, the desktop's side: the
    player of the tests' session language (tests/views/sessions.cpp)."""

    def __init__(self, source, work):
        os.makedirs(work, exist_ok=True)
        self.program = os.path.join(work, "views_sessions")
        sources = [os.path.join(source, "tests", "views", name) for name in ("sessions.cpp", "real_actions.cpp")]
        for part in ("forms", "window", "languages", "drill", "clock"):
            sources += sorted(glob.glob(os.path.join(source, part, "*.cpp")))
        compiler = shutil.which("c++") or shutil.which("g++")
        if not compiler:
            raise SystemExit("browser tests: no C++ compiler for the native side (build-essential)")

        def compile_one(src):
            obj = os.path.join(work, os.path.relpath(src, source).replace(os.sep, "_") + ".o")
            subprocess.run([compiler, "-std=c++17", "-O1", "-I", source, "-isystem", "/usr/include/utf8cpp", "-c", src,
                            "-o", obj], check=True)
            return obj

        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            objects = list(pool.map(compile_one, sources))
        subprocess.run([compiler, "-o", self.program] + objects, check=True)

    def run(self, steps):
        """What every control shows after each step."""
        [session] = sessions.replay(self.program, [steps])
        return [state for _, state in session["steps"]]


def arguments():
    """--site, --source, --work and --engine of a browser test program; the rest is unittest's."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--engine", choices=("chromium", "webkit", "firefox"), default="chromium")
    args, arguments.rest = parser.parse_known_args()
    os.makedirs(args.work, exist_ok=True)
    return args


def run_tests():
    unittest.main(module="__main__", argv=[sys.argv[0]] + arguments.rest, verbosity=2)
