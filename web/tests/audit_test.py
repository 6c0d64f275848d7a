#!/usr/bin/python3
"""The accessibility audit a school runs on the page: axe-core (pinned in
tests/kit/package.json, installed by scripts/install-deps) run in the page at
each state of a whole drill, in Chromium (headless), WebKit (the GTK port's
MiniBrowser on an Xvfb of the test's own) or Firefox (headless, over WebDriver
BiDi), at 1024 x 768.

  audit_test.py --site build-web/site --source . --work DIR [--engine chromium|webkit|firefox] [unittest options]

Every rule axe-core runs by default (WCAG 2.0, 2.1 and 2.2 at levels A and
AA, and its best practices) must pass, but for the window's own colours:
each is listed below by rule and control, and is taken only where axe-core
measured the very colours the window gives that control. The colour pairs
met, with their contrast, are printed at the end and left in DIR/colours.txt.
Without axe-core, or without WebKit's driver, or Firefox and puppeteer-core,
the run exits with 77 (skipped)."""
import atexit
import os
import unittest
import warnings

from selenium.webdriver.common.keys import Keys

from kit import Desktop, browsers, skip, wait_until
from kit import page as harness
from kit.browsers import chromium, firefox, webkit

ARGS = None
AXE = os.path.join(os.path.dirname(os.path.abspath(harness.__file__)), "node_modules", "axe-core", "axe.min.js")

# The findings that are the window's own colours, which the page keeps as the
# window has them: (rule, control) and the colours, foreground on background.
WINDOW_COLOURS = {
    ("color-contrast", "computer"): "red on cyan",
}

# A whole drill, as a child plays it: each state, the steps that lead to it
# from the one before (a callable gives steps that depend on what the page
# shows), and what the window shows there: (control, what, value).
def wrong_answer(page):
    """Units digit first, as the drill takes an answer: one more than the difference."""
    first, second = (int(page.state(name)["text"]) for name in ("Text1", "Text2"))
    return [f"type {str(first - second + 1)[::-1]}", "click controlla"]


def open_edit_menu(page):
    """The keyboard's menu key: the box's edit menu, in the window's words."""
    page.chord(Keys.SHIFT, Keys.F10)
    wait_until("the edit menu", lambda: page.driver.execute_script("return document.querySelectorAll('.editmenu').length") == 1)
    return []


def menu_bar_by_keyboard(page):
    """F10: the focus on the menu bar's first entry."""
    page.keys(Keys.F10)
    wait_until("the menu bar's first entry focused",
               lambda: page.driver.execute_script("return document.activeElement.getAttribute('role')") == "menuitem")
    return []


DRILL = [
    ("the start", [], [("Frame3", "visible", True)]),
    ("a language chosen", ["click CmdEnglish"], [("Frame3", "visible", False), ("controlla", "caption", "Check")]),
    ("computer mode with an exercise", ["click computer", "click Option2"],
     [("computer", "value", True), ("Option2", "value", True), ("Text3", "enabled", True)]),
    ("a wrong answer", [wrong_answer], [("errori", "caption", "Mistakes 1")]),
    ("the result shown", ["click esegui"], [("esegui", "enabled", False)]),
    # 30 is not smaller than 25: the second number is refused as it is typed
    ("child mode with a refused number", ["click sceltamia", "type 25", "tab", "type 3", "type 0"],
     [("sceltamia", "value", True), ("Text1", "text", "25"), ("Text2", "text", "")]),
    ("a box's edit menu open", [open_edit_menu], [("Text2", "text", "")]),
    ("the language switched mid-drill", ["click francais"], [("controlla", "caption", "Contrôle")]),
    ("the menu bar by keyboard", [menu_bar_by_keyboard], [("controlla", "caption", "Contrôle")]),
]

# axe-core run on the document; each node of a violation with the control it
# belongs to, and for a contrast the colours measured against the window's own
# (a control's colours are set on its element from the window's layout, and
# a control without a background of its own shows its container's).
RUN_AXE = r"""
const done = arguments[arguments.length - 1];
const hex = (css) => {
  const m = css && css.match(/^rgba?\((\d+), (\d+), (\d+)(, ([\d.]+))?\)$/);
  if (!m || (m[5] !== undefined && Number(m[5]) === 0)) return null;
  return "#" + [m[1], m[2], m[3]].map((v) => Number(v).toString(16).padStart(2, "0")).join("");
};
const own = (el) => {
  let bg = null;
  for (let e = el; e && !bg; e = e.parentElement) bg = hex(e.style.backgroundColor);
  return { fg: hex(el.style.color), bg };
};
axe.run(document, { resultTypes: ["violations"] }).then((r) => {
  const found = [];
  for (const v of r.violations) for (const n of v.nodes) {
    const el = document.querySelector(n.target[0]);
    const control = el && el.closest('[id^="c-"], [id^="m-"]');
    const data = (n.any[0] || {}).data || {};
    found.push({
      rule: v.id, impact: n.impact, target: n.target.join(" "), html: n.html.slice(0, 120),
      control: control ? control.id.slice(2) : null,
      measured: data.fgColor ? { fg: data.fgColor, bg: data.bgColor, ratio: data.contrastRatio } : null,
      own: control ? own(control) : null,
    });
  }
  done({ version: axe.version, found, size: [innerWidth, innerHeight] });
}, (e) => done({ error: String(e) }));
"""


class Audit(unittest.TestCase):
    start_browser = staticmethod(chromium.launch)

    @classmethod
    def setUpClass(cls):
        with open(AXE, encoding="utf-8") as f:
            cls.axe = f.read()
        cls.site = harness.Site(ARGS.site)
        cls.driver = cls.start_browser()
        if hasattr(cls.driver, "set_script_timeout"):
            cls.driver.set_script_timeout(120)
        cls.size()

    @classmethod
    def size(cls):
        """A viewport of 1024 x 768, in full screen too (headless Chromium's screen is smaller)."""
        cls.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False})

    @classmethod
    def tearDownClass(cls):
        browsers.quit(cls.driver)
        cls.site.stop()

    def audit(self):
        """axe-core's violations on the page as it is now."""
        d = self.driver
        if not d.execute_script("return typeof axe !== 'undefined'"):
            d.execute_script(self.axe)
        result = d.execute_async_script(RUN_AXE)
        if "error" in result:
            raise AssertionError(f"axe-core failed: {result['error']}")
        return result

    def window_colour(self, finding):
        """Whether a finding is one of the window's own colours, as listed."""
        if (finding["rule"], finding["control"]) not in WINDOW_COLOURS:
            return False
        if finding["rule"] != "color-contrast":
            return True
        m, own = finding["measured"], finding["own"]
        return m is not None and own is not None and (m["fg"], m["bg"]) == (own["fg"], own["bg"])

    def test_a_whole_drill_has_no_violation_but_the_window_s_colours(self):
        p = harness.Page(self.driver, self.site.url)
        p.keep_errors()
        # The page's one level-one heading is the window's caption, as its title is.
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('main h1')].map((h) => h.textContent.replace(/\\s+/g, ' ').trim())"),
            [self.driver.title])
        met = {}
        for state, steps, shown in DRILL:
            for step in steps:
                for one in (step(p) if callable(step) else [step]):
                    p.step(one)
            self.assertEqual([(c, what, p.state(c)[what]) for c, what, _ in shown], shown, f"the drill at {state}")
            result = self.audit()
            with self.subTest(state, size=result["size"]):
                wrong = []
                for f in result["found"]:
                    if self.window_colour(f):
                        key = (f["rule"], f["control"])
                        met.setdefault(key, set()).add((f["measured"]["fg"], f["measured"]["bg"], f["measured"]["ratio"]))
                    else:
                        wrong.append(f"{f['rule']} ({f['impact']}) on {f['control'] or f['target']}: {f['target']}"
                                     f"{' measured ' + str(f['measured']) + ', the window has ' + str(f['own']) if f['measured'] else ''}"
                                     f"  {f['html']}")
                if wrong:
                    self.fail(f"axe-core {result['version']} at {state}:\n  " + "\n  ".join(wrong))
        # A listed colour that no state shows is no longer an exception of the window's.
        self.assertEqual(sorted(set(WINDOW_COLOURS) - set(met)), [], "listed but never found")
        lines = [f"{rule} on {control}: {fg} on {bg}, {ratio}:1 ({WINDOW_COLOURS[(rule, control)]})"
                 for (rule, control), pairs in sorted(met.items()) for fg, bg, ratio in sorted(pairs)]
        with open(os.path.join(ARGS.work, "colours.txt"), "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in lines))
        print("\nthe window's own colours:\n  " + "\n  ".join(lines))
        self.assertEqual(p.errors(), [])

class WebKit(Audit):
    start_browser = staticmethod(webkit.launch)

    @classmethod
    def size(cls):
        """The browser's window as big as the screen (1024 x 768), the page below its toolbar
        until it goes full screen."""
        cls.driver.set_window_size(1024, 768)


class Firefox(Audit):
    start_browser = staticmethod(firefox.launch)  # headless, its viewport 1024 x 768

    @classmethod
    def size(cls):
        pass


if __name__ == "__main__":
    ARGS = harness.arguments()
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="selenium")
    if not os.path.isfile(AXE):
        skip(f"accessibility audit: {AXE} is missing; run scripts/install-deps (npm ci)")
    missing = browsers.engine(ARGS.engine).missing()
    if missing:
        skip(f"accessibility audit in {ARGS.engine}: {missing}")
    if ARGS.engine == "webkit":
        atexit.register(Desktop(publish=True).start().stop)  # an X display and a session bus of its own
    for name, engine in (("Audit", "chromium"), ("WebKit", "webkit"), ("Firefox", "firefox")):
        if engine != ARGS.engine:
            del globals()[name]  # only the engine's own audit is collected
    harness.run_tests()
