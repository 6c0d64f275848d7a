"""The page in Firefox, driven over WebDriver BiDi (kit/bridge.py): pointer
presses, drags, keys with their modifiers, held keys, the keypad, typed text.
What BiDi cannot give is not played (Unplayable), nor what Firefox keeps from
the page (Escape in full screen): an input method (a commit is typed, as text
from the keyboard, unless it holds a control character or one beyond the
16-bit range, which Firefox types as its two UTF-16 halves), the Menu key
(WebDriver has no key value for it), a text dragged from another program.
FirefoxPage is the page's input; FirefoxPlayer the views' comparison's view,
headless."""
from kit.browsers import firefox
from kit.players import keys
from kit.players.chromium import ChromiumPage, ChromiumPlayer
from kit.sessions import Unplayable


class FirefoxPage(ChromiumPage):
    def grant_clipboard(self):
        pass  # the profile lets the test's scripts use the clipboard (tests/kit/bridge.py)

    def errors(self):
        return self.driver.page_errors()

    def press_at(self, x, y, button=0, count=1):
        # Firefox counts the presses of one chain of actions as one click, a double or a triple.
        self.driver.perform(("mouse", [{"type": "pointerMove", "x": round(x), "y": round(y)}] +
                             [{"type": t, "button": button} for _ in range(int(count)) for t in ("pointerDown", "pointerUp")]))

    def mouse(self, x, y, count, button):
        self.press_at(x, y, {"left": 0, "middle": 1, "right": 2}[button], count)

    def send_keys(self, *values):
        self.driver.perform(("key", [{"type": t, "value": ch} for k in values for ch in k for t in ("keyDown", "keyUp")]))

    def chord(self, modifier, key):
        self.driver.perform(("key", [{"type": "keyDown", "value": modifier}, {"type": "keyDown", "value": key},
                                     {"type": "keyUp", "value": key}, {"type": "keyUp", "value": modifier}]))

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
        value = keys.value(name, shift)
        mods = keys.modifiers(ctrl, alt, shift)
        actions = [{"type": "keyDown", "value": m} for m in mods] + [{"type": "keyDown", "value": value}] * int(times) + \
            [{"type": "keyUp", "value": value}] + [{"type": "keyUp", "value": m} for m in reversed(mods)]
        self.driver.perform(("key", actions))

    def commit(self, text):
        # WebDriver BiDi has no input method: the text comes as typed text (the page takes both as a commit).
        if any(ord(c) < 0x20 or ord(c) == 0x7F for c in text):
            raise Unplayable("an input method's commit of a control character")
        if any(ord(c) > 0xFFFF for c in text):  # Firefox types it as its two UTF-16 halves
            raise Unplayable("an input method's commit beyond the 16-bit range")
        self.send_keys(text)

    def drop(self, x, y, text):  # (the window takes no text dropped on a box)
        raise Unplayable("a text dragged from another program", ignored_by_window=True)

    def give(self, action):
        if action == "key Escape" and self.driver.execute_script("return document.fullscreenElement !== null"):
            # Firefox has no Keyboard Lock: Escape leaves full screen and the page never has it.
            super().give(action)
            raise Unplayable("Escape in full screen, which Firefox keeps to leave it")
        super().give(action)


class FirefoxPlayer(FirefoxPage, ChromiumPlayer):
    name = "page-firefox"

    def missing(self):
        return firefox.missing()

    def browser(self):
        return firefox.launch()

    def close(self):
        firefox.quit(self.driver)
        self.site.stop()

    def start(self):
        self.driver.call("release")  # no key or button left down by the session before
        return super().start()


# The page's input in this engine, for kit/page.py.
PAGE = FirefoxPage
