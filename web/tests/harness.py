"""What the browser tests stand on: the site served from 127.0.0.1, Debian's
Chromium headless driven through chromedriver and Selenium with real input
events, the page's controls read back from the DOM, and the same window built
natively as the desktop's side of every comparison."""
import concurrent.futures
import functools
import glob
import http.server
import os
import shutil
import subprocess
import tempfile
import threading
import time

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--window-size=1024,768", "--lang=it",
]

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError as e:  # pragma: no cover
    raise SystemExit(f"browser tests: python3-selenium is missing ({e}); run scripts/install-deps") from e


class Site:
    """The site folder served over HTTP on 127.0.0.1, on a free port."""

    def __init__(self, folder):
        if not os.path.isfile(os.path.join(folder, "index.html")):
            raise SystemExit(f"browser tests: no site in {folder}; build it with scripts/web")
        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def chromium(extra_flags=(), without_webassembly=False):
    """A fresh headless Chromium with an empty profile of its own; optionally
    one whose pages have no WebAssembly, as some locked-down browsers do."""
    for path in (CHROMIUM, CHROMEDRIVER):
        if not os.access(path, os.X_OK):
            raise SystemExit(f"browser tests: {path} is missing; run scripts/install-deps (chromium, chromium-driver)")
    profile = tempfile.mkdtemp(prefix="sottrazione-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in CHROMIUM_FLAGS + list(extra_flags) + [f"--user-data-dir={profile}"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.profile = profile
    if without_webassembly:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete globalThis.WebAssembly;"})
    return driver


def quit_chromium(driver):
    driver.quit()
    shutil.rmtree(driver.profile, ignore_errors=True)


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
rows.push("(spoken)\t" + esc(document.getElementById("announce").textContent));
const f = sottrazione.focus();
rows.push("(focus)\t" + (f || ""));
if (f && document.activeElement !== document.getElementById("c-" + f))
  wrong.push(["focus", document.activeElement && document.activeElement.id, f]);
return [rows.join("\n"), wrong];
"""


class Page:
    """The drill's page in one browser tab, driven with real input events."""

    def __init__(self, driver, url, hold_clock=True):
        self.driver = driver
        self.origin = url.split("/", 3)[:3]
        self.origin = "/".join(self.origin)
        driver.get(url)
        WebDriverWait(driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"),
            "the page did not start (no WebAssembly, or the module failed to load)")
        if hold_clock:
            driver.execute_script("sottrazione.holdClock()")

    def element(self, name):
        found = self.driver.find_elements("id", "c-" + name) or self.driver.find_elements("id", "m-" + name)
        if not found:
            raise AssertionError(f"no element for control {name}")
        return found[0]

    def click(self, name):
        ActionChains(self.driver).move_to_element(self.element(name)).click().perform()

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def commit(self, text):
        """Text committed by an input method, as a composition that ends."""
        self.driver.execute_cdp_cmd("Input.imeSetComposition", {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def paste(self, text):
        """Text put on the clipboard, then pasted with Ctrl+V."""
        self.grant_clipboard()
        self.driver.execute_async_script(
            "const done = arguments[1]; navigator.clipboard.writeText(arguments[0]).then(() => done(true), (e) => done(String(e)))",
            text)
        self.chord(Keys.CONTROL, "v")

    def clipboard(self):
        self.grant_clipboard()
        return self.driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, (e) => done('error: ' + e))")

    def grant_clipboard(self):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def tick(self, n):
        self.driver.execute_script("for (let i = 0; i < arguments[0]; i++) sottrazione.tick()", n)

    def step(self, step):
        try:
            self._step(step)
        except Exception as e:
            raise AssertionError(f"step {step!r} failed: {e.__class__.__name__}: {str(e).splitlines()[0]}") from None

    def _step(self, step):
        verb, _, arg = step.partition(" ")
        if verb == "click":
            self.click(arg)
        elif verb == "type":
            self.keys(arg)
        elif verb == "ime":
            self.commit(arg)
        elif verb == "paste":
            self.paste(arg)
        elif verb == "tab":
            self.keys(Keys.TAB)
        elif verb == "key":
            name, _, shift = arg.partition(" ")
            key = {"Left": Keys.LEFT, "Right": Keys.RIGHT, "Home": Keys.HOME, "End": Keys.END,
                   "Backspace": Keys.BACKSPACE, "Delete": Keys.DELETE}[name]
            if shift:
                self.chord(Keys.SHIFT, key)
            else:
                self.keys(key)
        elif verb in ("selectall", "copy", "cut"):
            self.chord(Keys.CONTROL, {"selectall": "a", "copy": "c", "cut": "x"}[verb])
        elif verb == "tick":
            self.tick(int(arg))
        else:
            raise ValueError(step)

    def read(self):
        """(rows as the native session prints them, elements that disagree with the window)."""
        return self.driver.execute_script(READ_PAGE)

    def state(self, name):
        return self.driver.execute_script("return sottrazione.state(arguments[0])", name)

    def caption(self, name):
        return self.state(name)["caption"]

    def text(self, name):
        return self.element(name).get_property("value")

    def errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]


class NativeWindow:
    """The window built natively from the same sources: the desktop's side."""

    def __init__(self, source, work):
        os.makedirs(work, exist_ok=True)
        self.program = os.path.join(work, "session")
        sources = [os.path.join(source, "web", "tests", "session.cpp")]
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
        out = subprocess.run([self.program], input="\n".join(steps) + "\n", capture_output=True,
                             text=True, check=True).stdout
        states = out.split("--\n")
        return [s.rstrip("\n") for s in states[:-1]]


def wait(condition, timeout=10, what="a condition"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")
