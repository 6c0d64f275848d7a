"""Releases of the site reaching a page installed in Chromium: the site
served as many static hosts serve it (Cache-Control: max-age=600 and
Last-Modified on every file), the page installed by its service worker, then
the next release put in place under the same file names. Each release made
here is the built site marked in its page, its script, its module (a custom
section) and for one of them a font, with its service worker written again by
the build's own step; which release a page runs is read from all of these and
from every file the page gets."""
import glob
import hashlib
import http.server
import os
import re
import shutil
import subprocess
import threading
import time
import unittest

from kit import page as harness
from kit import skip, wait_until
from kit.browsers import chromium, firefox

# Records which release the module the page instantiated comes from (the
# custom section "release" of its WebAssembly module). A page opened with
# "?hold" asks for its module and its later font faces only at letGo(), as a
# slow device would.
PAGE_HOOKS = r"""
(() => {
  if (location.search === "?hold") {
    const held = [];
    const append = Element.prototype.append, load = FontFace.prototype.load;
    HTMLHeadElement.prototype.append = function (...nodes) {
      if (!nodes.some((n) => n.src && n.src.endsWith("/sottrazione.js"))) return append.apply(this, nodes);
      held.push(() => append.apply(this, nodes));
    };
    FontFace.prototype.load = function () { return new Promise((go) => held.push(go)).then(() => load.call(this)); };
    window.letGo = () => {  // how many requests were held
      delete HTMLHeadElement.prototype.append;
      FontFace.prototype.load = load;
      const waiting = held.splice(0);
      waiting.forEach((go) => go());
      return waiting.length;
    };
  }
  const mark = (module) => {
    const found = WebAssembly.Module.customSections(module, "release");
    window.moduleRelease = found.length ? new TextDecoder().decode(found[0]) : "(none)";
  };
  const streaming = WebAssembly.instantiateStreaming, plain = WebAssembly.instantiate;
  if (streaming)
    WebAssembly.instantiateStreaming = (...a) => streaming.apply(WebAssembly, a).then((r) => { mark(r.module); return r; });
  WebAssembly.instantiate = (...a) => plain.apply(WebAssembly, a).then((r) => { if (r.module) mark(r.module); return r; });
})();
"""

# Every file of the site as the page gets it now (through its service worker,
# if it has one): its SHA-256, or what went wrong.
PAGE_FILES = r"""
const [files, done] = arguments;
const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, "0")).join("");
Promise.all(files.map(async (f) => {
  try {
    const r = await fetch(f);
    return [f, r.ok ? hex(await crypto.subtle.digest("SHA-256", await r.arrayBuffer())) : "HTTP " + r.status];
  } catch (e) {
    return [f, "unreachable"];
  }
})).then((all) => done(Object.fromEntries(all)));
"""

# Which italic face of "MS Sans Serif" the page draws with: its own, or the
# bold italic one (release B ships that in its place).
ITALIC = r"""
const done = arguments[0];
const text = "Sottrazione 0123456789";
const width = async (font) => {
  await document.fonts.load(font, text);
  const c = document.createElement("canvas").getContext("2d");
  c.font = font;
  return c.measureText(text).width;
};
Promise.all([width('italic 400 40px "MS Sans Serif"'), width('italic 700 40px "MS Sans Serif"')])
  .then(([italic, boldItalic]) => done(italic === boldItalic ? "bold italic" : "italic"), (e) => done(String(e)));
"""

# The releases kept on the device once no install is under way (waiting up to
# 30 s for one to end); with update, the page asks for the site's service
# worker first, as a browser does at a load.
KEPT = r"""
const [update, done] = arguments;
(async () => {
  const r = await navigator.serviceWorker.ready;
  if (update) await r.update().catch(() => {});
  const end = Date.now() + 30000;
  while ((r.installing || r.waiting || !r.active || r.active.state !== "activated") && Date.now() < end)
    await new Promise((resolve) => setTimeout(resolve, 50));
  done((await caches.keys()).filter((n) => /^sottrazione-[0-9a-f]{16}$/.test(n)).sort());
})().catch((e) => done(String(e)));
"""


class Release:
    """The built site, marked: a folder ready to be served."""

    def __init__(self, site, folder, mark, change=None):
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(site, folder)
        self.folder, self.mark = folder, mark
        self.italic = "italic"  # the face the page draws italic text in
        os.remove(self.path("sw.js"))
        self.edit("index.html", lambda b: b.replace(b'<meta charset="utf-8">\n',
                                                    b'<meta charset="utf-8">\n<meta name="release" content="%s">\n' % mark.encode(), 1))
        self.edit("sottrazione.js", lambda b: b'globalThis.scriptRelease = "%s";\n' % mark.encode() + b)
        self.edit("sottrazione.wasm", lambda b: b + custom_section("release", mark.encode()))
        if change:
            change(self)
        cmake = shutil.which("cmake")
        if not cmake:
            raise SystemExit("release tests: cmake is missing")
        web = os.path.join(ARGS.source, "web")
        subprocess.run([cmake, "-D", "step=sw", "-D", f"site={folder}", "-D", f"sw={web}/sw.js.in",
                        "-P", f"{web}/site.cmake"], check=True)
        with open(self.path("sw.js")) as f:
            self.cache = re.search(r'const RELEASE = "(sottrazione-[0-9a-f]{16})"', f.read()).group(1)
        # What a page running this release gets for each file.
        self.files = {}
        for root, _, names in os.walk(folder):
            for name in names:
                file = os.path.relpath(os.path.join(root, name), folder)
                if file != "sw.js" and not file.startswith("fonts/LICENSE"):
                    self.files[file] = digest(self.path(file))
        self.files["./"] = self.files["index.html"]

    def path(self, file):
        return os.path.join(self.folder, file)

    def font(self, name):
        """The file of a face (the build names it after its contents)."""
        found = glob.glob(os.path.join(self.folder, "fonts", name + ".*.woff2"))
        assert len(found) == 1, found
        return os.path.relpath(found[0], self.folder)

    def edit(self, file, change):
        with open(self.path(file), "rb") as f:
            data = f.read()
        with open(self.path(file), "wb") as f:
            f.write(change(data))

    def copy(self, folder, change):
        """This release half copied: its folder, then change(folder)."""
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(self.folder, folder)
        change(folder)
        return folder


def custom_section(name, payload):
    def leb(n):
        out = bytearray()
        while True:
            byte, n = n & 0x7F, n >> 7
            out.append(byte | (0x80 if n else 0))
            if not n:
                return bytes(out)
    body = leb(len(name)) + name.encode() + payload
    return b"\x00" + leb(len(body)) + body


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Host:
    """A static host on 127.0.0.1: the folder in place when a request comes
    is the one it is answered from, every answer with max-age=600 and
    Last-Modified (put() gives the new folder's files newer times, as a copy
    does); offline, it answers nothing. One path can be held: its requests
    wait for let_go(), then get what is in place by then."""

    def __init__(self):
        self.folder, self.offline = None, False
        self.holding, self.asked, self.gate = None, threading.Event(), threading.Event()
        self.stamp = time.time() - 100000
        host = self

        class Handler(harness.Quiet):
            protocol_version = "HTTP/1.1"  # kept-alive connections, one handler for many requests

            def do_GET(self):
                if host.offline:
                    self.close_connection = True
                    return
                if self.path.split("?")[0] == host.holding:
                    host.asked.set()
                    host.gate.wait(60)
                self.directory = host.folder
                super().do_GET()

            def end_headers(self):
                self.send_header("Cache-Control", "max-age=600")
                super().end_headers()

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def put(self, folder, older=()):
        """The files named in older keep a time before any put so far (copied with their times from an earlier build)."""
        self.stamp += 100
        for root, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(root, name)
                stamp = self.stamp - 100000 if os.path.relpath(path, folder) in older else self.stamp
                os.utime(path, (stamp, stamp))
        self.folder = folder

    def hold(self, path):
        self.holding = path
        self.asked.clear()
        self.gate.clear()

    def let_go(self):
        self.holding = None
        self.gate.set()

    def stop(self):
        self.let_go()
        self.server.shutdown()
        self.server.server_close()


class Releases(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        work = os.path.join(ARGS.work, "releases")
        os.makedirs(work, exist_ok=True)

        def other_font(release):  # a face replaced by another
            shutil.copyfile(release.path(release.font("liberation-sans-bold-italic")),
                            release.path(release.font("liberation-sans-italic")))
            release.italic = "bold italic"

        cls.releases = {}
        for mark, change in (("A", None), ("B", other_font), ("C", None)):
            cls.releases[mark] = Release(ARGS.site, os.path.join(work, mark), mark, change)
        cls.work = work

    def setUp(self):
        self.host = Host()
        if ARGS.engine == "firefox":
            # No script of the test's runs before the page's own there: the
            # module's release is read from the file the page gets.
            self.browser = firefox
        else:
            self.browser = chromium
        self.driver = self.browser.launch()
        if self.browser is chromium:
            self.driver.set_script_timeout(60)
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PAGE_HOOKS})

    def tearDown(self):
        self.browser.quit(self.driver)
        self.host.stop()

    # ---- What a page runs ------------------------------------------------------
    def load(self):
        """The page loaded again (as a reload, or opened from the home screen), and which release it runs."""
        page = harness.Page(self.driver, self.host.url)
        return page, self.running(page)

    def running(self, page):
        """The release the page runs, if everything it shows, draws with and
        gets is that release's and it works; otherwise what it has of which."""
        marks = self.driver.execute_script(
            "return [document.querySelector('meta[name=release]')?.content, window.scriptRelease, window.moduleRelease]")
        italic = self.driver.execute_async_script(ITALIC)
        got = self.files()
        if ARGS.engine == "firefox":
            marks[2] = next((m for m, r in self.releases.items() if r.files["sottrazione.wasm"] == got["sottrazione.wasm"]), None)
        for mark, release in self.releases.items():
            if marks == [mark] * 3 and italic == release.italic and all(got[f] == h for f, h in release.files.items()):
                page.click("CmdEnglish")
                if page.caption("controlla") != "Check":
                    return f"{mark}, not working"
                return mark
        files = {f: next((m for m, r in self.releases.items() if r.files.get(f) == h), h) for f, h in got.items()}
        return f"mixed: page, script, module {marks}, italic face {italic}, files {files}"

    def files(self):
        """What the page gets for each name of a file of any release."""
        return self.driver.execute_async_script(PAGE_FILES, sorted({f for r in self.releases.values() for f in r.files}))

    def kept(self, update=False):
        return self.driver.execute_async_script(KEPT, update)

    def controlled(self):
        return self.driver.execute_script("return !!navigator.serviceWorker.controller")

    def cache(self, *marks):
        return sorted(self.releases[m].cache for m in marks)

    def install(self, mark):
        """The site's first visit, on the given release, then a load of the installed page."""
        self.host.put(self.releases[mark].folder)
        _, first = self.load()
        self.assertEqual(first, mark)
        self.assertEqual(self.kept(), self.cache(mark))
        page, seen = self.load()
        self.assertEqual(seen, mark)
        self.assertTrue(self.controlled(), "the installed page runs under its service worker")
        return page

    # ---- Scenarios ---------------------------------------------------------------
    def test_next_release_reaches_installed_page_whole_and_runs_offline(self):
        self.install("A")
        self.host.put(self.releases["B"].folder)
        loads, waited = [], []
        for _ in range(3):
            _, seen = self.load()
            loads.append(seen)
            if seen == "B":
                break
            # nothing asked of the page: the load itself brings the next release
            start = time.monotonic()
            wait_until("release B to be installed", lambda: self.releases["B"].cache in self.kept(), timeout=30)
            waited.append(round(time.monotonic() - start, 1))
        print(f"loads after B was put in place ran: {loads}; waited {waited} s for B to install after the loads that ran A")
        self.assertEqual(loads[-1], "B", loads)
        self.assertLessEqual(len(loads), 2, f"B arrives by the second load: {loads}")
        self.assertTrue(set(loads) <= {"A", "B"}, loads)
        # A is dropped once no page runs it.
        wait_until("release A to be dropped", lambda: self.kept() == self.cache("B"), timeout=20)

        self.host.offline = True
        _, seen = self.load()
        self.assertEqual(seen, "B", "offline")

    def test_open_page_keeps_its_release_while_the_next_one_takes_over(self):
        if ARGS.engine == "firefox":
            self.skipTest("needs a script of the test's before the page's own, and a second tab (Chromium)")
        self.install("A")
        # A page of A drawn, its module and later font faces not asked for yet.
        open_page = harness.Page(self.driver, self.host.url + "?hold", started=False)
        open_tab = self.driver.current_window_handle
        self.host.put(self.releases["B"].folder)
        self.assertEqual(self.kept(update=True), self.cache("A", "B"), "B installed, A kept for the open page")
        # The open page's requests now go to B's service worker: they still get A's module, fonts and page.
        self.assertIsNone(self.driver.execute_script("return window.moduleRelease"))
        self.assertGreaterEqual(self.driver.execute_script("return letGo()"), 2, "the module and a face held back")
        open_page.start()
        self.assertEqual(self.running(open_page), "A", "the page opened before B took over, started after")

        self.driver.switch_to.new_window("tab")
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PAGE_HOOKS})
        _, seen = self.load()
        self.assertEqual(seen, "B", "a page opened now")
        self.assertEqual(self.kept(), self.cache("A", "B"))
        new_page = self.driver.current_window_handle

        self.driver.switch_to.window(open_tab)
        a, got = self.releases["A"], self.files()
        self.assertEqual({f: got[f] for f in a.files}, a.files, "the page open since before B")
        self.driver.close()

        self.driver.switch_to.window(new_page)
        # A's last page is gone: the next request of a page drops A.
        wait_until("release A to be dropped", lambda: self.files() and self.kept() == self.cache("B"), timeout=20)

    def test_release_whose_files_have_older_times_than_the_last(self):
        # Every file of B but its service worker copied with times from before A's:
        # asked whether they changed since A's, the host says no (304).
        self.install("A")
        b = self.releases["B"]
        self.host.put(b.folder, older=[f for f in b.files if f != "./"])
        self.assertEqual(self.load()[1], "A")
        self.assertIn(b.cache, self.kept(update=True))
        self.assertEqual(self.load()[1], "B")

    def test_release_replaced_while_the_next_one_installs(self):
        self.install("A")
        self.host.hold("/sottrazione.wasm")
        self.host.put(self.releases["B"].folder)
        self.driver.execute_script("navigator.serviceWorker.getRegistration().then((r) => r.update())")
        self.assertTrue(self.host.asked.wait(30), "B's service worker fetches the module")
        self.host.put(self.releases["C"].folder)  # while B's install waits for its module
        self.host.let_go()
        self.assertEqual(self.kept(), self.cache("A"), "B is not installed from C's module")
        loads = []
        _, seen = self.load()
        loads.append(seen)
        self.assertIn(seen, ("A", "C"))
        self.assertIn(self.releases["C"].cache, self.kept(update=True))
        _, seen = self.load()
        loads.append(seen)
        print(f"loads after C replaced B during its install ran: {loads}")
        self.assertEqual(seen, "C")
        wait_until("release A to be dropped", lambda: self.kept() == self.cache("C"), timeout=20)
        self.host.offline = True
        _, seen = self.load()
        self.assertEqual(seen, "C", "offline")

    def test_half_copied_site_leaves_the_last_whole_release_running(self):
        self.install("A")
        a, b = self.releases["A"], self.releases["B"]

        def truncate(file):
            def change(folder):
                with open(os.path.join(folder, file), "r+b") as f:
                    f.truncate(os.path.getsize(os.path.join(folder, file)) // 2)
            return change

        def remove(file):
            return lambda folder: os.remove(os.path.join(folder, file))

        def worker_of(release):
            return lambda folder: shutil.copyfile(release.path("sw.js"), os.path.join(folder, "sw.js"))

        cases = [
            ("B with its module cut short", b.copy(os.path.join(self.work, "B-short"), truncate("sottrazione.wasm"))),
            ("B without a font", b.copy(os.path.join(self.work, "B-font"), remove(b.font("liberation-sans-italic")))),
            ("B's service worker over A's files", a.copy(os.path.join(self.work, "A-then-B"), worker_of(b))),
            ("B without its page", b.copy(os.path.join(self.work, "B-page"), remove("index.html"))),
        ]
        for name, folder in cases:
            with self.subTest(name):
                self.host.put(folder)
                runs = [self.load()[1]]
                self.assertEqual(self.kept(update=True), self.cache("A"), "nothing of B kept")
                runs.append(self.load()[1])
                print(f"{name}: loads ran {runs}")
                self.assertEqual(runs, ["A", "A"])
        self.host.offline = True
        self.assertEqual(self.load()[1], "A", "offline")
        self.host.offline = False

        self.host.put(b.folder)  # the copy finished
        self.assertEqual(self.kept(update=True), self.cache("A", "B"), "A kept while its page is open")
        self.assertEqual(self.load()[1], "B")
        wait_until("release A to be dropped", lambda: self.kept() == self.cache("B"), timeout=20)


if __name__ == "__main__":
    ARGS = harness.arguments()
    if ARGS.engine == "firefox" and firefox.missing():
        skip(f"release tests in Firefox: {firefox.missing()}")
    if ARGS.engine == "webkit":
        raise SystemExit("release tests: Chromium or Firefox")
    harness.run_tests()
