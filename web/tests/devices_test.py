#!/usr/bin/python3
"""The drill's page on the devices schools have, in Debian's Chromium headless
with its device emulation (the DevTools protocol): a touch tablet, a phone
held sideways, a laptop, a whiteboard, a slow tablet on shared Wi-Fi, and a
child pressing before the page has started.

  devices_test.py --site build-web/site --source . --work DIR [unittest options]

Sessions of named steps are compared with the window built natively from the
same sources (tests/views/sessions.cpp), step by step; input at places of the
screen kept before the module started is compared with the same input given
to a page that had started already. Screenshots of every screen are left in
DIR."""
import math
import os
import random
import sys
import unittest

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from kit import wait_until
from kit import page as harness
from kit.browsers import chromium

ARGS = None

TABLET = (1024, 768)  # CSS pixels, held sideways
KEYBOARD = 330        # what an on-screen keyboard takes of its height


def emulate(driver, width, height, mobile=True, touch=True):
    """The browser as a device of that viewport; mobile: with a device's
    viewport rules; touch: touch events, taps, coarse pointer."""
    metrics = {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile}
    if mobile:
        metrics["screenOrientation"] = ({"type": "landscapePrimary", "angle": 90} if width > height
                                        else {"type": "portraitPrimary", "angle": 0})
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5} if touch else {"enabled": False})


def centre(driver, name):
    return driver.execute_script(
        "const el = document.getElementById('c-' + arguments[0]) || document.getElementById('m-' + arguments[0]);"
        "const r = el.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];", name)


def tap_at(driver, x, y):
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def click_at(driver, x, y, clicks=1):
    """A click, or the clicks of a double (clicks=2) or triple click, whatever the time between them."""
    for count in range(1, clicks + 1):
        for kind in ("mousePressed", "mouseReleased"):
            driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                   {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1, "clickCount": count})


class TouchPage(harness.Page):
    """The page as a tablet drives it: taps (two at once with tap2), and text
    that the on-screen keyboard commits (osk)."""

    def _step(self, step):
        verb, _, arg = step.partition(" ")
        if verb in ("tap", "tap2"):
            x, y = centre(self.driver, arg)
            for _ in range(2 if verb == "tap2" else 1):
                tap_at(self.driver, x, y)
        elif verb == "osk":
            self.driver.execute_cdp_cmd("Input.insertText", {"text": arg})
        else:
            super()._step(step)


# The native window's steps for a touch step.
NATIVE = {"tap": ["click"], "tap2": ["click", "click"], "osk": ["ime"]}

# A computer-set exercise, tapped: the child taps the answer box for the
# on-screen keyboard, which commits the digits one by one, units first. Two
# quick taps on a command button are two presses (elsewhere the browser may
# count them as a double tap, and the window takes the second as no click).
TOUCH_SESSION = [
    "tap CmdEnglish", "tap computer", "tap Option2", "tap Text3", "osk 2", "osk 1", "tap controlla",
    "tap Option2", "tap Text3", "osk 9", "tap controlla", "tap esegui", "tap pulisci",
    "tap Option3", "tap Text3", "osk 1", "osk 2", "osk 3", "tap controlla", "tap esegui", "tap2 Azzera",
    "tap English", "tap computer", "tap Option1", "tap Text3", "osk x", "osk 4",
]

# Where the page is on the screen and how far it is scaled.
PLACE = """
const w = document.getElementById('window'), r = w.getBoundingClientRect(), root = document.documentElement;
return {x: r.x, y: r.y, right: r.right, bottom: r.bottom,
        scaleX: r.width / w.offsetWidth, scaleY: r.height / w.offsetHeight,
        width: root.clientWidth, height: root.clientHeight,
        visible: visualViewport.height, zoom: visualViewport.scale};"""

# Every control shown: [id, wholly in the visible area, a press at its centre reaches it].
IN_VIEW = """
const out = [], bottom = visualViewport.offsetTop + visualViewport.height;
for (const el of document.querySelectorAll('#window .c, #menubar [role=menuitem]')) {
  const r = el.getBoundingClientRect();
  if (!r.width || !r.height) continue;  // hidden
  const inside = r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5 && r.bottom <= bottom + 0.5;
  let reached = null;
  if (el.matches('button:not(:disabled), input:not(:disabled), .option, [role=menuitem]')) {
    const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
    reached = !!hit && (hit === el || el.contains(hit));
  }
  out.push([el.id, inside, reached]);
}
return out;"""

# A smaller visible area, as an on-screen keyboard makes where it shrinks the
# visual viewport only (Safari, and Chrome by default); null takes it back.
# Headless Chromium has no on-screen keyboard: the visual viewport's height
# stands in for one.
KEYBOARD_OVER_VISUAL_VIEWPORT = """
if (arguments[0] === null) delete visualViewport.height;
else Object.defineProperty(visualViewport, 'height', {configurable: true, get: () => arguments[0]});
visualViewport.dispatchEvent(new Event('resize'));"""


class Devices(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.site = harness.Site(ARGS.site)
        cls.native = harness.NativeWindow(ARGS.source, os.path.join(ARGS.work, "native"))

    @classmethod
    def tearDownClass(cls):
        cls.site.stop()

    def browser(self, size=TABLET, wait_for_load=True, **device):
        driver = chromium.launch(wait_for_load=wait_for_load)
        self.addCleanup(chromium.quit, driver)
        emulate(driver, *size, **device)
        return driver

    def screenshot(self, driver, name):
        path = os.path.join(ARGS.work, name + ".png")
        self.assertTrue(driver.save_screenshot(path))
        return path

    def play(self, page, steps, checks=None):
        """Plays the steps on the page and the native window; both must show the
        same after each step. checks: {step index: what to run after it}."""
        native, last = [], []
        for step in steps:
            verb, _, arg = step.partition(" ")
            native += [f"{v} {arg}" for v in NATIVE[verb]] if verb in NATIVE else [step]
            last.append(len(native) - 1)
        expected = self.native.run(native)
        for i, step in enumerate(steps):
            page.step(step)
            shown, wrong = page.read()
            self.assertEqual(wrong, [], f"the page does not show the window's state after {step!r}")
            self.assertEqual(shown, expected[last[i]], f"the page and the desktop differ after step {i}: {step!r}")
            if checks and i in checks:
                checks[i](page)
        self.assertEqual(page.errors(), [])

    def assert_in_view(self, driver, names=None):
        controls = driver.execute_script(IN_VIEW)
        self.assertGreater(len(controls), 0)
        for name, inside, reached in controls:
            if names is None or name[2:] in names:
                self.assertTrue(inside, f"{name} is not wholly in view")
                self.assertIn(reached, (None, True), f"a press at the centre of {name} does not reach it")
        return [c[0][2:] for c in controls]

    def fitted(self, driver):
        """The window's place once it fits the visible area, uniformly scaled and filling one side."""
        def fits():
            p = driver.execute_script(PLACE)
            return (p["x"] >= -0.5 and p["y"] >= -0.5 and p["right"] <= p["width"] + 0.5
                    and p["bottom"] <= p["visible"] + 0.5 and abs(p["scaleX"] - p["scaleY"]) < 1e-3
                    and (abs(p["right"] - p["x"] - p["width"]) < 1 or abs(p["bottom"] - p["y"] - p["visible"]) < 1))
        wait_until(f"the window to fit the screen: {driver.execute_script(PLACE)}", fits)
        return driver.execute_script(PLACE)

    # ---- Touch ----------------------------------------------------------------

    def test_tablet_computer_exercise_by_touch_alone(self):
        d = self.browser()
        p = TouchPage(d, self.site.url)
        self.assertEqual(d.execute_script("return [...document.querySelectorAll('input.c')].map((e) => e.inputMode)"),
                         ["numeric"] * 3, "a box does not ask for a number pad")

        def answer_box_has_the_focus(page):
            self.assertEqual(d.execute_script("return document.activeElement.id"), "c-Text3",
                             "a tap on the answer box leaves the keyboard closed")
        self.play(p, TOUCH_SESSION, checks={3: answer_box_has_the_focus})
        self.assertEqual(d.execute_script("return visualViewport.scale"), 1, "two quick taps zoomed the page")
        self.screenshot(d, "tablet")

        # The keyboard open over a new subtraction: the boxes, their prompts and
        # "Check" stay in view, whether it shrinks the visual viewport or the page.
        for step in ("tap Option2", "tap Text3", "osk 5"):
            p.step(step)
        before = p.read()
        for how in ("visual viewport", "layout viewport"):
            with self.subTest(how):
                if how == "visual viewport":
                    d.execute_script(KEYBOARD_OVER_VISUAL_VIEWPORT, TABLET[1] - KEYBOARD)
                else:
                    emulate(d, TABLET[0], TABLET[1] - KEYBOARD)
                place = self.fitted(d)
                self.assertLessEqual(place["bottom"], TABLET[1] - KEYBOARD + 0.5)
                shown = self.assert_in_view(d, {"Text1", "Text2", "Text3", "primoaddendo", "secondoaddendo",
                                                "risultato", "controlla"})
                self.assertTrue({"Text1", "Text2", "Text3", "risultato", "controlla"} <= set(shown), shown)
                self.screenshot(d, "tablet-keyboard-" + how.split()[0])
                self.assertEqual(p.read(), before)
                self.assertEqual(d.execute_script("return document.activeElement.id"), "c-Text3")
                if how == "visual viewport":
                    d.execute_script(KEYBOARD_OVER_VISUAL_VIEWPORT, None)
                else:
                    emulate(d, *TABLET)
                self.fitted(d)

    # ---- Before the module has started ------------------------------------------

    def test_language_tapped_at_first_paint_on_a_slow_tablet(self):
        site = harness.Site(ARGS.site)  # an origin of its own: nothing kept by a service worker
        self.addCleanup(site.stop)
        d = self.browser(wait_for_load=False)
        d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 150, "downloadThroughput": 200_000, "uploadThroughput": 200_000})
        p = harness.Page(d, site.url, started=False)
        tap_at(d, *centre(d, "CmdEnglish"))
        paint, tapped, started, pressed = d.execute_script(
            "return [performance.getEntriesByName('first-contentful-paint')[0].startTime, performance.now(),"
            " document.documentElement.dataset.ready === 'true',"
            " document.getElementById('c-CmdEnglish').classList.contains('held')]")
        timing = f"first paint at {paint:.0f} ms, tap at {tapped:.0f} ms"
        self.assertFalse(started, f"the module had started before the tap ({timing}): nothing was tested")
        self.assertTrue(pressed, "the pressed button does not look pressed")
        p.start(timeout=120)
        built = d.execute_script("return performance.getEntriesByName('sottrazione-built')[0].startTime")
        print(f"\n  slow tablet: {timing}, module started at {built:.0f} ms", file=sys.stderr)
        shown, wrong = p.read()
        self.assertEqual(wrong, [])
        self.assertEqual(shown, self.native.run(["click CmdEnglish"])[-1], "the tap on English was not applied")
        self.assertEqual(d.execute_script("return document.querySelectorAll('.held').length"), 0)
        self.assertEqual(p.errors(), [])

    def test_hammering_before_the_module_starts_counts_every_input_in_order(self):
        """A child taps, clicks, types and pastes, many times and fast, before the
        module has arrived; once it starts the window ends where it would have
        ended had it been there from the first frame."""
        rng = random.Random(7)
        # Taps on one spot become a double tap or not with the time between them,
        # and the window counts a double press apart: presses repeated on one
        # control are clicks with their count given.
        inputs = ([("tap", "@CmdEnglish")] * 6 + [("tap", "computer"), ("double", "Option2"), ("click", "Option2")]
                  + [("tap", "Text3"), ("key", "2"), ("key", "1"), ("key", Keys.BACKSPACE), ("key", "7"),
                     ("paste", "3"), ("click", "Text3"), ("key", "8"), ("tap", "controlla"), ("click", "esegui"),
                     ("click", "Option1"), ("key", Keys.TAB), ("key", Keys.TAB), ("key", " "), ("key", "5")]
                  # Anywhere, with the mouse: a tap beside a control is moved onto it by the
                  # browser's touch adjustment, which works on the screen as it is when tapped.
                  + [("click", (rng.random(), rng.random())) for _ in range(30)]
                  + [("key", "4"), ("key", Keys.ENTER), ("click", "francais"), ("tap", "Option3"), ("key", "1")])
        d = self.browser(wait_for_load=False)

        def give(page, points=None):
            """Gives the inputs; places are named controls as they stand now on the
            page, or the window's own fractions, unless the points are given."""
            resolved = []
            for i, (kind, where) in enumerate(inputs):
                if points:
                    where = points[i]
                elif isinstance(where, str) and kind not in ("key", "paste"):
                    where = first[where[1:]] if where.startswith("@") else centre(d, where)
                elif isinstance(where, tuple):
                    if where in esci_fractions:
                        where = None
                    else:
                        where = (window["x"] + where[0] * (window["right"] - window["x"]),
                                 window["y"] + where[1] * (window["bottom"] - window["y"]))
                resolved.append(where)
                if kind == "tap" and where:
                    tap_at(d, *where)
                elif kind in ("click", "double") and where:
                    click_at(d, *where, clicks=2 if kind == "double" else 1)
                elif kind == "key":
                    ActionChains(d).send_keys(where).perform()
                elif kind == "paste":
                    page.paste(where)
            return resolved

        # The page with its module started: where things are, and where the input leaves the window.
        live = harness.Page(d, self.site.url)
        first = {"CmdEnglish": centre(d, "CmdEnglish")}
        window = d.execute_script(PLACE)
        esci = d.execute_script("return document.getElementById('c-esci').getBoundingClientRect().toJSON()")
        esci_fractions = set()  # a child who taps ESCI ends it all: the random taps leave it
        for kind, where in inputs:
            if isinstance(where, tuple):
                x = window["x"] + where[0] * (window["right"] - window["x"])
                y = window["y"] + where[1] * (window["bottom"] - window["y"])
                if esci["left"] - 2 <= x <= esci["right"] + 2 and esci["top"] - 2 <= y <= esci["bottom"] + 2:
                    esci_fractions.add(where)
        points = give(live)
        expected, wrong = live.read()
        self.assertEqual(wrong, [])
        self.assertEqual(live.errors(), [])

        # The same input before the module has arrived.
        held = harness.Site(ARGS.site, hold=["sottrazione.js"])
        self.addCleanup(held.stop)
        early = harness.Page(d, held.url, started=False)
        self.assertEqual(d.execute_script(PLACE), window, "the first screen is not where the started page is")
        give(early, points)
        self.assertFalse(d.execute_script("return document.documentElement.dataset.ready === 'true'"))
        self.assertTrue(d.execute_script("return document.getElementById('c-CmdEnglish').classList.contains('held')"),
                        "the pressed button does not look pressed")
        self.screenshot(d, "hammered-before-start")
        held.release()
        early.start()
        shown, wrong = early.read()
        self.assertEqual(wrong, [])
        self.assertEqual(shown, expected, "the window does not end where it ends when the module was there first")
        self.assertEqual(early.errors(), [])

    # ---- Any screen -----------------------------------------------------------------

    def test_whole_window_in_view_on_every_screen(self):
        """The window scaled uniformly to fill the height or the width of the
        screen, every control in view and reached by a press at its centre, the
        arrow's pixels square at any scale."""
        with Image.open(os.path.join(ARGS.site, "icons", "arrow.png")) as arrow:
            face = (0xEF, 0xEF, 0xEF)  # the client area, behind the arrow's transparent pixels
            arrow_colours = set(arrow.convert("RGB").getdata()) | {face}
        screens = [("phone held sideways", (844, 390), True), ("laptop", (1366, 657), False),
                   ("whiteboard", (1920, 1080), False), ("tablet upright", (768, 1024), True)]
        for name, size, mobile in screens:
            with self.subTest(name):
                d = self.browser(size, mobile=mobile, touch=mobile)
                p = harness.Page(d, self.site.url)
                for step in ("click CmdEnglish", "click computer", "click Option2", "type 1", "click controlla",
                             "click esegui"):
                    p.step(step)
                place = self.fitted(d)
                self.assertLessEqual(abs(place["x"] - (place["width"] - place["right"])), 1, "the window is not centred")
                shown = self.assert_in_view(d)
                self.assertTrue({"esci", "controlla", "esegui", "pulisci", "Azzera", "messaggio", "Text3",
                                 "italiano", "Spagnolo"} <= set(shown), shown)
                path = self.screenshot(d, f"screen-{size[0]}x{size[1]}")
                with Image.open(path) as picture:
                    self.assertEqual(picture.width, size[0])
                    shot = picture.convert("RGB")
                pixels = shot.load()
                r = d.execute_script("return document.getElementById('c-Picture1(0)').getBoundingClientRect().toJSON()")
                # Inside the dotted mark of the focus, which the arrow has after Execute.
                inset = math.ceil(2 * place["scaleX"]) + 1
                box = [(x, y) for y in range(int(r["top"]) + inset, int(r["bottom"]) - inset)
                       for x in range(int(r["left"]) + inset, int(r["right"]) - inset)]
                blurred = {pixels[x, y] for x, y in box} - arrow_colours
                self.assertEqual(blurred, set(), f"the arrow is smoothed at scale {place['scaleX']:.2f}")

    def test_phone_held_upright_asks_for_landscape_in_full_screen(self):
        """Full screen on a phone asks the browser to turn the screen sideways;
        whether it agrees, refuses or throws, the drill goes on, fitted to the
        screen as it stands. No other screen asks."""
        answers = {"agrees": "Promise.resolve()",
                   "refuses": "Promise.reject(new DOMException('no lock here', 'NotSupportedError'))",
                   "throws": "(() => { throw new DOMException('no lock here', 'NotSupportedError'); })()"}
        cases = [("phone held upright", (390, 844), True, answer, ["landscape"]) for answer in answers]
        cases += [("tablet held upright", (768, 1024), True, "agrees", []),
                  ("laptop", (1366, 657), False, "agrees", [])]
        session = ["tap CmdEnglish", "tap computer", "tap Option2", "tap Text3", "osk 7", "tap controlla"]
        for name, size, mobile, answer, expected in cases:
            with self.subTest(name, answer=answer):
                d = self.browser(size, mobile=mobile, touch=mobile)
                d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
                    "window.orientationLocks = [];"
                    "screen.orientation.lock = (o) => { orientationLocks.push(o); return %s; };" % answers[answer])})
                p = TouchPage(d, self.site.url)

                def asked_once_in_full_screen(page):
                    wait_until("full screen", lambda: d.execute_script("return document.fullscreenElement !== null"))
                    self.assertEqual(d.execute_async_script(
                        "const done = arguments[0]; sottrazioneEarly.fullScreen.then(() => done(orientationLocks))"),
                        expected)
                self.play(p, session, checks={0: asked_once_in_full_screen})
                self.fitted(d)
                self.assert_in_view(d)
                self.screenshot(d, f"full-screen-{size[0]}x{size[1]}-{answer}")

    def test_resize_and_rotation_mid_exercise_keep_state_and_focus(self):
        d = self.browser()
        p = TouchPage(d, self.site.url)

        def turned_and_resized(page):
            before = page.read()
            caret = d.execute_script("const e = document.activeElement; return [e.id, e.selectionStart, e.selectionEnd]")
            for size, mobile in (((768, 1024), True), ((844, 390), True), ((1920, 1080), False), (TABLET, True)):
                emulate(d, *size, mobile=mobile)
                self.fitted(d)
                self.assertEqual(page.read(), before, f"at {size}")
                self.assertEqual(
                    d.execute_script("const e = document.activeElement; return [e.id, e.selectionStart, e.selectionEnd]"),
                    caret, f"the focus or the caret moved at {size}")
                self.assert_in_view(d, {"Text1"})
        self.play(p, ["tap CmdEnglish", "tap sceltamia", "osk 4", "osk 0", "key Left", "osk 1", "tap Text2", "osk 7"],
                  checks={4: turned_and_resized})


if __name__ == "__main__":
    ARGS = harness.arguments()
    harness.run_tests()
