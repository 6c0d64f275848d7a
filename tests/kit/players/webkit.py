"""The page in WebKit (WebKitGTK's MiniBrowser, kit/browsers/webkit.py),
given WebDriver actions: pointer presses at whole pixels (its driver refuses
element clicks it finds not interactable), keys with their modifiers, typed
text. Its driver has no input method (a commit comes as typed text, which
the page takes as a commit) and no clipboard of its own: the X clipboard of
its display (driver.x) is. Nothing dragged from another program; no AltGr."""
from kit.page import ActionBuilder, ActionChains
from kit.players import keys
from kit.players.chromium import ChromiumPage
from kit.sessions import Unplayable

# The page's errors, kept where errors() reads them (WebKit's driver has no browser log).
COLLECT_ERRORS = r"""
window.pageErrors = [];
window.addEventListener("error", (e) => pageErrors.push(String(e.message)));
window.addEventListener("unhandledrejection", (e) => pageErrors.push(String(e.reason)));
const consoleError = console.error;
console.error = (...args) => { pageErrors.push(args.map(String).join(" ")); consoleError.apply(console, args); };
"""


class WebKitPage(ChromiumPage):
    def grant_clipboard(self):
        pass  # the X clipboard, read and written from here

    def write_clipboard(self, text):
        self.driver.x.own(text)

    def read_clipboard(self):
        return self.driver.x.selection()

    def keep_errors(self):
        self.driver.execute_script(COLLECT_ERRORS)

    def errors(self):
        return self.driver.execute_script("return window.pageErrors")

    def mouse(self, x, y, count, button):
        self.press_at(int(x), int(y), {"left": 0, "middle": 1, "right": 2}[button], int(count))

    def drag(self, x, y, x2, y2):
        action = ActionBuilder(self.driver)
        action.pointer_action.move_to_location(int(x), int(y)).pointer_down(0)
        for step in range(1, 5):
            action.pointer_action.move_to_location(int(x + (x2 - x) * step / 4), int(y + (y2 - y) * step / 4))
        action.pointer_action.pointer_up(0)
        action.perform()

    def key(self, name, ctrl=False, alt=False, shift=False, times=1):
        if name == "Menu":
            raise Unplayable("the Menu key")
        chain = ActionChains(self.driver)
        mods = keys.modifiers(ctrl, alt, shift)
        for m in mods:
            chain.key_down(m)
        chain.send_keys(*[keys.value(name, shift)] * int(times))
        for m in reversed(mods):
            chain.key_up(m)
        chain.perform()

    def commit(self, text):
        self.send_keys(text)

    def drop(self, x, y, text):
        raise Unplayable("a text dragged from another program", ignored_by_window=True)


# The page's input in this engine, for kit/page.py.
PAGE = WebKitPage
