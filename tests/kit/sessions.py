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


def full_form(step, size):
    """The lines of the language's full form a step is: its short forms
    written out as views_sessions writes them (sessions.cpp), and TEXT typed
    as one line a character; size(name) is a control's width and height in
    the window's pixels, for a click at its middle."""
    verb, _, arg = step.partition(" ")
    if verb == "click":
        width, height = size(arg)
        return [f"press {arg} {width // 2} {height // 2} 1 left"]
    if verb == "ime":
        return ["commit " + arg]
    if step == "tab":
        return ["key Tab"]
    if step in ("selectall", "copy", "cut"):
        return ["key ctrl+" + {"selectall": "a", "copy": "c", "cut": "x"}[step]]
    if verb == "key":
        shift = arg.endswith(" shift")
        key = arg[:-len(" shift")] if shift else arg
        return ["key " + ("shift+" if shift else "") + ("BackSpace" if key == "Backspace" else key)]
    if verb == "type" and len(arg) > 1:
        return ["type " + ch for ch in arg]
    return [step]
