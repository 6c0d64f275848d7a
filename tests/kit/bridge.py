"""Firefox (Gecko), headless, driven over WebDriver BiDi through puppeteer-core
(bridge.js, a Node program speaking JSON lines over stdio), with the part of
Selenium's WebDriver interface the page's harnesses use: execute_script and
execute_async_script, get, find_element(s), title, save_screenshot, quit; and
input as WebDriver actions (perform: keys by the code points of Selenium's
Keys, pointers with their buttons, touch), so that the same test code drives
Firefox as it drives Chromium and WebKit through Selenium.

puppeteer-core is installed by scripts/install-deps (npm ci from
tests/kit/package-lock.json into tests/kit/node_modules); nothing is
fetched at run time, and no driver program is needed."""
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FIREFOX = "/usr/bin/firefox-esr"
BRIDGE = os.path.join(HERE, "bridge.js")
PUPPETEER = os.path.join(HERE, "node_modules", "puppeteer-core", "package.json")

# Preferences of the test's profile: no first-run pages or update checks, and
# the asynchronous clipboard usable by the test's own scripts without a gesture
# or the paste prompt a person would see.
PREFS = {
    "dom.events.testing.asyncClipboard": True,
    "browser.shell.checkDefaultBrowser": False,
    "app.update.auto": False,
    "app.update.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.aboutwelcome.enabled": False,
    "intl.accept_languages": "it",
    "intl.locale.requested": "it",
}


def firefox_missing():
    """What Firefox's tests lack on this machine, or None."""
    if not os.access(FIREFOX, os.X_OK):
        return f"{FIREFOX} is missing; run scripts/install-deps (firefox-esr)"
    if not shutil.which("node"):
        return "node is missing; run scripts/install-deps"
    if not os.path.isfile(PUPPETEER):
        return "puppeteer-core is not installed in tests/kit/node_modules; run scripts/install-deps (npm ci)"
    return None


class BridgeError(Exception):
    pass


class Element:
    """An element found in the page, named by the steps that find it again
    (a selector and an index, from the document or the element before)."""

    def __init__(self, driver, steps):
        self.driver = driver
        self.steps = steps

    def json(self):
        return {"__element": self.steps}

    def _call(self, body, *args):
        return self.driver.execute_script(body, self, *args)

    def is_displayed(self):
        # Selenium's sense: the element and its ancestors shown, taking up room.
        return self._call("""
            let el = arguments[0];
            if (!el || !el.isConnected) return false;
            for (let e = el; e; e = e.parentElement) {
              const cs = getComputedStyle(e);
              if (cs.display === "none" || (e === el && cs.visibility !== "visible") || cs.opacity === "0") return false;
            }
            const r = el.getBoundingClientRect();
            return r.width > 0 && r.height > 0;""")

    @property
    def text(self):
        return self._call("const e = arguments[0]; return e.innerText.replace(/\\u00a0/g, ' ').trim()")

    def get_attribute(self, name):
        return self._call("const e = arguments[0]; return e.hasAttribute(arguments[1]) ? e.getAttribute(arguments[1])"
                          " : (arguments[1] in e && e[arguments[1]] !== null ? String(e[arguments[1]]) : null)", name)

    def get_property(self, name):
        return self._call("return arguments[0][arguments[1]]", name)

    def find_elements(self, by, value):
        return self.driver._find(self.steps, by, value)


def selector(by, value):
    if by == "id":
        return "#" + "".join(c if c.isalnum() or c in "-_" else "\\" + format(ord(c), "x") + " " for c in value)
    if by == "css selector":
        return value
    if by == "tag name":
        return value
    raise ValueError(by)


class Firefox:
    """Headless Firefox with a profile of its own, its viewport width x height."""

    def __init__(self, width=1024, height=768, prefs=None, timeout=60):
        missing = firefox_missing()
        if missing:
            raise SystemExit(f"browser tests: {missing}")
        self.timeout = timeout
        self.buffer = b""
        self.next_id = 0
        self.errors = []
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(["node", BRIDGE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.log, cwd=HERE)
        # The window of a headless Firefox is as big as these say: a page in full
        # screen keeps the viewport's size.
        self.call("launch", executablePath=FIREFOX, width=width, height=height,
                  env={"MOZ_HEADLESS_WIDTH": str(width), "MOZ_HEADLESS_HEIGHT": str(height)},
                  prefs=dict(PREFS, **(prefs or {})))

    def call(self, op, timeout=None, **request):
        self.next_id += 1
        request.update(id=self.next_id, op=op)
        self.proc.stdin.write(json.dumps(request).encode() + b"\n")
        self.proc.stdin.flush()
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            while b"\n" not in self.buffer:
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                    raise BridgeError(f"Firefox did not answer {op} in time")
                chunk = os.read(self.proc.stdout.fileno(), 1 << 16)
                if not chunk:
                    self.log.seek(0)
                    raise BridgeError(f"the bridge to Firefox ended: {self.log.read().decode(errors='replace')[-2000:]}")
                self.buffer += chunk
            line, _, self.buffer = self.buffer.partition(b"\n")
            answer = json.loads(line)
            if answer.get("id") != self.next_id:
                continue  # the late answer of a request given up on
            if "error" in answer:
                raise BridgeError(f"{op}: {answer['error']}")
            return answer["ok"]

    # ---- Selenium's interface, the part the harnesses use ----

    @staticmethod
    def _args(args):
        return [a.json() if isinstance(a, Element) else a for a in args]

    def execute_script(self, body, *args):
        return self.call("script", body=body, args=self._args(args))

    def execute_async_script(self, body, *args):
        return self.call("script", body=body, args=self._args(args), **{"async": True})

    def get(self, url, wait=True):
        self.call("goto", url=url, wait="load" if wait else "none")

    @property
    def title(self):
        return self.execute_script("return document.title")

    def _find(self, steps, by, value):
        sel = selector(by, value)
        count = self.execute_script(
            "let n = document; for (const [s, i] of arguments[0]) n = n && n.querySelectorAll(s)[i];"
            " return n ? n.querySelectorAll(arguments[1]).length : 0", steps, sel)
        return [Element(self, steps + [[sel, i]]) for i in range(count)]

    def find_elements(self, by, value):
        return self._find([], by, value)

    def find_element(self, by, value):
        found = self.find_elements(by, value)
        if not found:
            raise LookupError(f"no element {by} {value!r}")
        return found[0]

    def save_screenshot(self, path):
        self.call("screenshot", path=os.path.abspath(path))
        return True

    def page_errors(self):
        return self.call("errors")

    def perform(self, *sources):
        """WebDriver input actions, one source each: ("key", [actions]), ("mouse" | "touch", [actions])."""
        out = []
        for kind, actions in sources:
            if kind == "key":
                out.append({"type": "key", "id": "keyboard", "actions": actions})
            else:
                out.append({"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": actions})
        self.call("actions", sources=out)

    def quit(self):
        try:
            self.call("close", timeout=30)
        except BridgeError:
            pass
        self.proc.stdin.close()
        try:
            self.proc.wait(30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdout.close()
        self.log.close()
