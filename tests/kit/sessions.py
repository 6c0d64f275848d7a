"""Sessions in the tests' one small language (tests/views/sessions.cpp,
real_actions.h): played on the window built natively by views_sessions, whose
output is read here; and what every player of the language shares."""
import re
import subprocess


def parse(out):
    """views_sessions' output as sessions: each a dict of its seed (or line),
    the window's state at the start, and (action, state after it) for each step."""
    sessions, current, lines = [], None, out.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line.startswith("session "):
            current = {"seed": line.split()[1], "start": None, "steps": []}
            sessions.append(current)
            continue
        if line == "start" or line.startswith("action "):
            block = []
            while lines[i] != "--":
                block.append(lines[i])
                i += 1
            i += 1
            if line == "start":
                current["start"] = "\n".join(block)
            else:
                current["steps"].append((line[len("action "):], "\n".join(block)))
    return sessions


def replay(program, sessions):
    """Sessions (each a list of steps) played on the window by views_sessions --replay."""
    text = "".join(" | ".join(steps) + "\n" for steps in sessions)
    return parse(subprocess.run([program, "--replay"], input=text, check=True, capture_output=True, text=True).stdout)


def unescaped(s):
    """A text of a session's line (commit, paste, drop) as it is: \\t, \\r, \\n and \\\\ read."""
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m.group(1), m.group(1)), s)


def escaped(s):
    return s.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


# The menu bar's entries: a press on one lands at its middle, wherever the session aims it.
MENU_NAMES = {"italiano", "English", "francais", "Spagnolo"}


class Unplayable(Exception):
    """An action a player's platform cannot give its view (the reason says which). The
    session ends there, since the window had an input the view had not, unless the
    window takes nothing from the action either (ignored_by_window)."""

    def __init__(self, reason, ignored_by_window=False):
        super().__init__(reason)
        self.ignored_by_window = ignored_by_window
