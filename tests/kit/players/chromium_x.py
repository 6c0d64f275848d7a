"""The page in Chromium on its own Xvfb, with real X input (kit/xdriver.py):
what only a display shows (the X primary selection pasted by a middle
press, keys the browser may take for itself: Ctrl+H, Ctrl+D, Alt+E...). Commits,
ticks, the focus from outside, presses, drags and the edit menu's entries go
as on the headless page (kit/players/chromium.py)."""
from kit.browsers import chromium
from kit.players.chromium import ChromiumPlayer
from kit.sessions import unescaped
from kit.wait import wait_until
from kit.xdriver import XDriver

DOUBLE_CLICK = 0.6  # Chromium's double click on X, at most


class ChromiumOnXPlayer(ChromiumPlayer):
    name = "page-x"

    def __init__(self, site, drag_source):
        self.screen = XDriver()
        self.drag_source = drag_source
        super().__init__(site)

    def browser(self):
        return chromium.launch(headless=False, env=self.screen.env, extra_flags=[
            "--window-position=0,0", "--no-default-browser-check", "--password-store=basic"])

    def close(self):
        super().close()
        self.screen.close()

    def start(self):
        self.screen.forget_selections()
        shown = super().start()
        windows = self.screen.input.windows("--class", "chromium")
        self.window = windows[-1] if windows else None
        if self.window:
            self.screen.focus(self.window)
        # Where the viewport lies on the screen, from where a pointer move lands.
        self.driver.execute_script("""
            window.keyPresses = 0;
            addEventListener('keydown', () => keyPresses++, true);
            window.lastMove = null;
            document.addEventListener('mousemove', (e) => {
              lastMove = [e.clientX, e.clientY, e.screenX - e.clientX, e.screenY - e.clientY];
            }, true);""")
        # The page goes full screen on the first gesture, and moves: a click
        # where the page has nothing, no input to the window, takes it there
        # first, so that no press of the session lands while it moves.
        self.screen.input.click(1010, 755)
        wait_until("full screen", lambda: self.driver.execute_script("return document.fullscreenElement !== null"),
                   timeout=5)
        self.marks = 0
        self.handled()  # where the viewport is now
        return shown

    def handled(self):
        """Once the X input sent so far has reached the page: a pointer move after it has. Where
        it lands also says where the viewport is now (it moves when the page goes full screen)."""
        self.marks += 1
        sx, sy = 1010 - self.marks % 2, 755  # the page has nothing there
        self.screen.input.move(sx, sy)
        move = wait_until("the input to arrive", lambda: self.driver.execute_script(
            "return lastMove && lastMove[0] + lastMove[2] === arguments[0] && lastMove[1] + lastMove[3] === arguments[1]"
            " && lastMove", sx, sy))
        self.offset = move[2:]

    def mouse(self, x, y, count, button):
        self.screen.press(int(x + self.offset[0]), int(y + self.offset[1]), str(count), button, DOUBLE_CLICK)
        self.handled()

    def drag(self, x, y, x2, y2):
        ox, oy = self.offset
        self.screen.drag(int(x + ox), int(y + oy), int(x2 + ox), int(y2 + oy), DOUBLE_CLICK)
        self.handled()

    def play(self, action, expect_end):
        verb, _, arg = action.partition(" ")
        if verb == "drop":
            name, dx, dy, text = arg.split(" ", 3)
            x, y = self.point(name, dx, dy)
            self.screen.drop(self.drag_source, int(x + self.offset[0]), int(y + self.offset[1]), unescaped(text),
                             DOUBLE_CLICK)
            if self.window:
                self.screen.focus(self.window)
            self.handled()
            return self.settled()
        if verb in ("tick", "focus", "commit", "press", "drag", "choose"):
            if verb == "press" and arg.endswith(" middle"):
                self.screen.select("12", "primary")  # what a middle press would paste on X
            return super().play(action, expect_end)
        self.screen.keys(verb, arg, lambda: self.driver.execute_script("return keyPresses"))
        self.handled()
        return self.settled()
