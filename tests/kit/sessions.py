"""Sessions in the tests' one small language (tests/views/sessions.cpp,
real_actions.h): played on the window built natively by views_sessions, whose
output is read here."""
import re
import subprocess


def unescaped(text):
    """A step's text as it is meant: \\t, \\r, \\n and \\\\ as the characters they stand for."""
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m.group(1), m.group(1)), text)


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
