"""The page in Chromium (kit/browsers/chromium.py): ChromiumPage gives the
session's lines to a page as the DevTools protocol's input events (mouse
presses with their click count, keys with their modifiers and their place on
the keyboard, an input method's commits, a text dropped from elsewhere), and
keys and presses of the tests' own as WebDriver actions; ChromiumPlayer is
the views' comparison's view: the page in headless Chromium, read through
its test hook (window.sottrazione) and its elements (kit/page.py's
READ_PAGE) after each line."""
import re

from kit.browsers import chromium
from kit.page import ActionBuilder, ActionChains, Page, READ_PAGE, Site
from kit.sessions import MENU_NAMES, Unplayable, escaped, unescaped
from kit.skip import skip
from kit.wait import wait_until

BUTTONS = {0: "left", 1: "middle", 2: "right"}  # WebDriver's buttons by their number


class ChromiumPage:
    """The page's input in Chromium, over a driver showing it at `url`."""
    # key name -> (DOM key, DOM code, Windows key code)
    KEYS = {"Tab": ("Tab", "Tab", 9), "Left": ("ArrowLeft", "ArrowLeft", 37), "Right": ("ArrowRight", "ArrowRight", 39),
            "Home": ("Home", "Home", 36), "End": ("End", "End", 35), "Delete": ("Delete", "Delete", 46),
            "BackSpace": ("Backspace", "Backspace", 8), "Return": ("Enter", "Enter", 13),
            "Escape": ("Escape", "Escape", 27), "space": (" ", "Space", 32), "Menu": ("ContextMenu", "ContextMenu", 93),
            "F10": ("F10", "F10", 121), "Alt": ("Alt", "AltLeft", 18),
            ",": (",", "Comma", 188), ".": (".", "Period", 190), "-": ("-", "Minus", 189), "+": ("+", "Equal", 187)}
    # The numeric keypad's keys, as a browser has them with Num Lock on (digits) or off.
    KEYPAD = {**{f"KP_{d}": (str(d), f"Numpad{d}", 96 + d) for d in range(10)},
              "KP_Decimal": (".", "NumpadDecimal", 110), "KP_Add": ("+", "NumpadAdd", 107),
              "KP_Subtract": ("-", "NumpadSubtract", 109), "KP_Enter": ("Enter", "NumpadEnter", 13),
              "KP_Home": ("Home", "Numpad7", 36), "KP_Up": ("ArrowUp", "Numpad8", 38),
              "KP_Left": ("ArrowLeft", "Numpad4", 37), "KP_Begin": ("Clear", "Numpad5", 12),
              "KP_Right": ("ArrowRight", "Numpad6", 39), "KP_End": ("End", "Numpad1", 35),
              "KP_Insert": ("Insert", "Numpad0", 45), "KP_Delete": ("Delete", "NumpadDecimal", 46)}

    def __init__(self, driver, url):
        self.driver = driver
        self.url = url
        self.origin = "/".join(url.split("/", 3)[:3])
        self.cdp = getattr(driver, "execute_cdp_cmd", None)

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

    def settle(self):
        """Back once the page's own work after an input (a commit's end, a queued sync, the
        clipboard read for an edit menu's Paste) is done."""
        self.driver.execute_async_script(
            "const done = arguments[0]; Promise.resolve(window.sottrazione && sottrazione.settled && sottrazione.settled())"
            ".then(() => setTimeout(() => requestAnimationFrame(() => done()), 0))")

    # ----- the clipboard -----------------------------------------------------------

    def grant_clipboard(self):
        """The clipboard for the test's scripts."""
        self.cdp("Browser.grantPermissions", {"origin": self.origin,
                                              "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def write_clipboard(self, text):
        self.grant_clipboard()
        done = self.driver.execute_async_script(
            "const done = arguments[1]; navigator.clipboard.writeText(arguments[0]).then(() => done(true),"
            " (e) => done(String(e)))", text)
        if done is not True:
            raise AssertionError(f"the clipboard did not take the text: {done}")

    def read_clipboard(self):
        self.grant_clipboard()
        return self.driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, (e) => done('error: ' + e))")

    # ----- the page's errors -----------------------------------------------------------

    def keep_errors(self):
        """From here on, the page's errors are kept where errors() reads them (the browser's log has them here)."""

    def errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    # ----- keys and presses of the tests' own, as WebDriver actions ---------------------

    def press_at(self, x, y, button=0, count=1):
        """Presses of a button (WebDriver's number) at a point of the viewport (count: a double or triple click)."""
        action = ActionBuilder(self.driver)
        action.pointer_action.move_to_location(x, y)
        for _ in range(count):
            action.pointer_action.pointer_down(button).pointer_up(button)
        action.perform()

    def send_keys(self, *keys):
        """Keys as WebDriver's key values (Selenium's Keys) or typed characters, one after another."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    # ----- the session's lines -----------------------------------------------------------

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
        try:
            return wait_until("the edit menu", lambda: self.driver.execute_script(
                "const m = document.querySelector('.editmenu'); if (!m) return null;"
                "const b = m.querySelectorAll('button')[arguments[0]]; const r = b.getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2, !b.disabled]", index), timeout=2)
        except AssertionError:
            return None

    def commit(self, text):
        """An input method's commit."""
        self.cdp("Input.imeSetComposition", {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.cdp("Input.insertText", {"text": text})

    def paste(self, text):
        """Text put on the clipboard, then pasted with Ctrl+V."""
        self.write_clipboard(text)
        self.key("v", ctrl=True)

    def drop(self, x, y, text):
        """A text dragged from elsewhere and let go at a point."""
        data = {"items": [{"mimeType": "text/plain", "data": text}], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.cdp("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

    def give(self, action):
        """A line of the session language given to the page (its full form: kit/sessions.py);
        ValueError for a line it is not, Unplayable for one this browser cannot give."""
        verb, _, arg = action.partition(" ")
        if verb == "tick":
            self.driver.execute_script("for (let i = 0; i < arguments[0]; i++) sottrazione.tick()", int(arg))
        elif verb == "focus":
            self.driver.execute_script("const e = document.getElementById('c-' + arguments[0]); if (e) e.focus()", arg)
        elif verb == "commit":
            self.commit(unescaped(arg))
        elif verb == "drop":
            name, dx, dy, text = arg.split(" ", 3)
            self.drop(*self.point(name, dx, dy), unescaped(text))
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
            self.paste(unescaped(arg))
        elif verb == "altgr":
            raise Unplayable("AltGr, which the browser's automation cannot hold")
        else:
            raise ValueError(action)


class ChromiumPlayer(ChromiumPage):
    """The views' comparison's view: the page in headless Chromium, served from the site
    folder, read after each line."""
    name = "page"

    def __init__(self, site):
        missing = self.missing()
        if missing:
            skip(missing)
        self.site = Site(site)
        super().__init__(self.browser(), self.site.url)

    def missing(self):
        return chromium.missing()

    def browser(self):
        return chromium.launch()

    def close(self):
        chromium.quit(self.driver)
        self.site.stop()

    def start(self):
        Page(self.driver, self.url)
        self.listen()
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

    def read(self):
        if self.driver.execute_script("return !document.getElementById('closed').hidden"):
            return "(unloaded)"
        rows, wrong = self.driver.execute_script(READ_PAGE)
        spoken = self.driver.execute_script("const s = spokenSince.join('. '); spokenSince = []; return s")
        rows = re.sub(r"(?m)^\(spoken\)\t.*$", lambda m: "(spoken)\t" + escaped(spoken), rows)
        return rows + "".join(f"\n(wrong) {w}" for w in wrong)

    def settled(self):
        """What the page shows once its own work after an input is done."""
        self.settle()
        return self.read()

    def play(self, action, expect_end):
        """What the page shows after a line."""
        self.give(action)
        return self.settled()


# The page's input in this engine, for kit/page.py.
PAGE = ChromiumPage
