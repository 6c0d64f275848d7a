"""The Qt program's test build (sottrazione_hooked) under its own Xvfb and
session bus, with X input (kit/xdriver.py), read through its hook
(kit/hook.py); a text dragged onto it from drag_source."""
from kit.hook import Hook
from kit.sessions import MENU_NAMES, unescaped
from kit.xdriver import XDriver

DOUBLE_CLICK = 0.25  # the hook's double click: presses at most 200 ms apart


class QtPlayer:
    name = "qt"

    def __init__(self, program, drag_source):
        self.program = program
        self.drag_source = drag_source
        self.screen = XDriver()
        self.env = dict(self.screen.env, QT_QPA_PLATFORM="xcb")
        self.hook = None

    def close(self):
        self.stop()
        self.screen.close()

    def stop(self):
        if self.hook:
            self.hook.stop()
        self.hook = None

    def start(self):
        self.stop()
        self.screen.forget_selections()
        self.hook = Hook(self.screen.desktop, self.program, self.env)
        # No window manager: the window is given the X focus, as a person's click would.
        self.screen.focus(self.hook.window)
        return self.hook.handled()

    def place(self, name, dx, dy):
        """Where a press on control name lands on the screen."""
        x, y, w, h = map(int, self.hook.ask_line(f"where {name}").split())
        if w == 0:
            raise AssertionError(f"{name} is nowhere on the screen")
        if name in MENU_NAMES:
            return x + w // 2, y + h // 2
        return x + int(dx), y + int(dy)

    def play(self, action, expect_end):
        hook, screen = self.hook, self.screen
        verb, _, arg = action.partition(" ")
        if verb in ("tick", "focus", "commit"):
            return hook.ask(action)
        if verb == "drop":
            name, dx, dy, text = arg.split(" ", 3)
            screen.drop(self.drag_source, *self.place(name, dx, dy), unescaped(text), DOUBLE_CLICK)
            screen.focus(hook.window)
        elif verb == "press":
            name, dx, dy, count, button = arg.split()
            screen.press(*self.place(name, dx, dy), count, button, DOUBLE_CLICK)
        elif verb == "drag":
            name, dx, dy, to, dx2, dy2 = arg.split()
            screen.drag(*self.place(name, dx, dy), *self.place(to, dx2, dy2), DOUBLE_CLICK)
        elif verb == "choose":
            name, dx, dy, entry = arg.split(" ", 3)
            screen.press(*self.place(name, dx, dy), "1", "right", DOUBLE_CLICK)
            hook.handled()
            x, y, w, h, enabled = map(int, hook.ask_line(f"entry {['Cut', 'Copy', 'Paste'].index(entry)}").split())
            if w and enabled:
                screen.press(x + w // 2, y + h // 2, "1", "left", DOUBLE_CLICK)
            hook.handled()
            return hook.ask("popup")  # an entry not offered leaves the menu open: it goes unchosen
        else:
            screen.keys(verb, arg, lambda: int(hook.ask_line("presses")))
        if expect_end:
            return "(unloaded)" if hook.ended() else hook.handled()
        shown = hook.handled()
        if (verb == "press" and button == "right") or (verb == "key" and arg.endswith("Menu")):
            shown = hook.ask("popup")  # the edit menu, left unchosen
        return shown
