"""The page in Firefox, headless, driven over WebDriver BiDi (kit/bridge.py):
pointer presses, drags, keys with their modifiers, held keys, the keypad,
typed text. What BiDi cannot give is not played (Unplayable), nor what
Firefox keeps from the page (Escape in full screen): an input method (a
commit is typed, as text from the keyboard, unless it holds a control
character or one beyond the 16-bit range, which Firefox types as its two
UTF-16 halves), the Menu key (WebDriver has no key value for it), a text
dragged from another program."""
from kit.browsers import firefox
from kit.page import Keys  # Selenium's (kit/page.py says so if it is missing)
from kit.players.chromium import ChromiumPlayer
from kit.sessions import Unplayable, unescaped

# The keypad's keys with Num Lock off: WebDriver's own key values, which
# Selenium's Keys does not name.
NUMPAD_END, NUMPAD_HOME, NUMPAD_LEFT, NUMPAD_UP, NUMPAD_RIGHT, NUMPAD_INSERT, NUMPAD_DELETE = (
    "\ue056", "\ue057", "\ue058", "\ue059", "\ue05a", "\ue05c", "\ue05d")


class FirefoxPlayer(ChromiumPlayer):
    name = "page-firefox"
    # key name -> WebDriver's key value: the keypad's by their own values, so
    # that the page has them at the keypad's place
    KEY_VALUES = {"Tab": Keys.TAB, "Left": Keys.LEFT, "Right": Keys.RIGHT, "Home": Keys.HOME, "End": Keys.END,
                  "Delete": Keys.DELETE, "BackSpace": Keys.BACKSPACE, "Return": Keys.RETURN, "Escape": Keys.ESCAPE,
                  "space": " ", "F10": Keys.F10, "Alt": Keys.ALT, **{f"KP_{d}": getattr(Keys, f"NUMPAD{d}") for d in range(10)},
                  "KP_Decimal": Keys.DECIMAL, "KP_Add": Keys.ADD, "KP_Subtract": Keys.SUBTRACT, "KP_Enter": Keys.ENTER,
                  "KP_End": NUMPAD_END, "KP_Home": NUMPAD_HOME, "KP_Left": NUMPAD_LEFT, "KP_Up": NUMPAD_UP,
                  "KP_Right": NUMPAD_RIGHT, "KP_Insert": NUMPAD_INSERT, "KP_Delete": NUMPAD_DELETE,
                  "KP_Begin": Keys.CLEAR}
    MODIFIERS = {"ctrl": Keys.CONTROL, "alt": Keys.ALT, "shift": Keys.SHIFT}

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
