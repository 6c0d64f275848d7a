"""The client of the test build's hook (tests/views/testhook.h): the Qt
program built with a way in on its standard input and output
(sottrazione_hooked), on a desktop of the test's. It says its X window,
then answers each command with what the window shows, or one line:

  where NAME       the control's place on the screen (x y w h)
  entry N          the edit menu's entry N (x y w h enabled)
  presses          how many key presses the window has had
  popup            the open pop-up menu (a box's edit menu) closed unchosen
  tick N | focus NAME | commit TEXT    as the session language says

and, once the X input sent before a mark (CUT_BUFFER7 set on its window) is
handled, what the window shows."""
import subprocess
import time

from kit.wait import Failure, Lines


class Hook:
    def __init__(self, desktop, program, env):
        self.desktop = desktop
        self.proc = desktop.spawn("program", [program], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.lines = Lines(self.proc.stdout.fileno(), "the program's hook")
        self.marks = 0
        first = self.line()
        if not first.startswith("window "):
            raise Failure(f"the program's hook said {first!r}")
        self.window = first.split()[1]
        self.block()

    def stop(self):
        self.desktop.stop_program(self.proc)

    def line(self, timeout=10):
        return self.lines.read(timeout)

    def block(self, timeout=10):
        """The lines up to the next "--"."""
        lines = []
        while True:
            line = self.line(timeout)
            if line == "--":
                return "\n".join(lines)
            lines.append(line)

    def send(self, command):
        self.proc.stdin.write(command.encode() + b"\n")
        self.proc.stdin.flush()

    def ask(self, command):
        """What the window shows after a command."""
        self.send(command)
        return self.block()

    def ask_line(self, command):
        self.send(command)
        return self.line()

    def handled(self):
        """What the window shows once all the X input sent so far is handled."""
        self.marks += 1
        self.desktop.x.run("xprop", "-id", self.window, "-f", "CUT_BUFFER7", "8s", "-set", "CUT_BUFFER7",
                           str(self.marks))
        return self.block()

    def ended(self, timeout=10):
        """Whether the program has ended by itself within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.proc.poll() is not None
