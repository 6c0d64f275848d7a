#!/usr/bin/python3
"""The same sessions of real input on every view of the drill, compared.

  compare.py --sessions views_sessions [--qt sottrazione_hooked]
             [--site build-web/site [--page-in chromium|firefox|chromium,firefox] [--page-on-x]]
             [--replay replays.txt] [--first-seed S] [--count N] [--actions A] [--report FILE]

The sessions come from views_sessions (sessions.cpp): the random ones of N
seeds from S, A actions each, and those written out in a file (--replay);
each action as a line, with what the window built natively shows after it. Each view given plays the
same lines with its platform's real input and is read back after every action, by its
player (tests/kit/players):
- the Qt program under its own Xvfb and session bus, with X input (xdotool,
  xclip for the clipboard, drag_source for a text dragged from another
  program), read through the test hook of its test build (testhook.h,
  sottrazione_hooked);
- the web page in headless Chromium, with the DevTools protocol's input events
  (mouse presses with their click count, keys with their modifiers, input
  method commits), read through the page's test hook (window.sottrazione);
- with --page-in firefox, the page in Firefox, headless, over WebDriver BiDi
  (tests/kit/bridge.py): the same pointer and keys but for what BiDi has no
  input for (an input method, the Menu key, a text dragged from another
  program), which is counted and not played;
- with --page-on-x, the page again in Chromium on its own Xvfb, with X input
  as the Qt program has it (the primary selection, keys a browser may take,
  the X drag and drop protocol).
Every control's caption or text, visible, enabled, value, selection, the
boxes' descriptions, what was spoken and the focus must be the window's. A
difference prints the view, the seed, the step and the action, and ends that
view's session (what follows would differ anyway). Exit status: 0, 1 for
any difference, skipped (kit/skip.py) when a tool or a program is missing.
"""
import argparse
import importlib
import os
import subprocess
import sys
import tempfile
import time

from kit import skip
from kit.sessions import Unplayable
from kit.sessions import parse as parse_sessions


def player(module, name, *args):
    """A view's player (kit/players), imported when its turn comes: a browser's
    library missing skips the comparison (kit/page.py says which)."""
    def make():
        try:
            kind = getattr(importlib.import_module("kit.players." + module), name)
        except SystemExit as e:
            skip(str(e))
        return kind(*args)
    return make


def read_sessions(program, first, count, actions, replay=None):
    if replay:
        with open(replay) as f:
            out = subprocess.run([program, "--replay"], stdin=f, check=True, capture_output=True, text=True).stdout
    else:
        out = subprocess.run([program, str(first), str(count), str(actions)], check=True, capture_output=True,
                             text=True).stdout
    return parse_sessions(out)


def difference(expected, shown):
    """The lines that differ: '-' the window's, '+' the view's."""
    want, got = expected.split("\n"), shown.split("\n")
    out = [f"- {w}" for w in want if w not in got] + [f"+ {g}" for g in got if g not in want]
    return out


def run(view, sessions, report):
    """(actions compared, differences, {reason: count} of the actions the view could not play)."""
    compared = differences = 0
    unplayed = {}
    for s in sessions:
        try:
            shown = view.start()
        except Exception as e:  # noqa: BLE001
            report(f"{view.name}: seed {s['seed']}: the view did not start: {e}")
            differences += 1
            continue
        diff = difference(s["start"], shown)
        if diff:
            report(f"{view.name}: seed {s['seed']}, at the start:\n  " + "\n  ".join(diff))
            differences += 1
            continue
        for step, (action, expected) in enumerate(s["steps"], 1):
            try:
                shown = view.play(action, expected == "(unloaded)")
            except Unplayable as e:
                unplayed[str(e)] = unplayed.get(str(e), 0) + 1
                if e.ignored_by_window:
                    continue
                report(f"{view.name}: seed {s['seed']}, step {step}: {action!r} does not reach the page here"
                       f" ({e}); the session ends there")
                break
            except Exception as e:  # noqa: BLE001
                shown = f"(failed) {e.__class__.__name__}: {e}"
            compared += 1
            diff = difference(expected, shown)
            if not diff:
                continue
            differences += 1
            steps = " | ".join(a for a, _ in s["steps"][:step])
            report(f"{view.name}: seed {s['seed']}, step {step}, after {action!r}:\n  " + "\n  ".join(diff)
                   + f"\n  steps (to replay): {steps}")
            break
    return compared, differences, unplayed


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--sessions", required=True, help="the views_sessions program")
    p.add_argument("--qt", help="the Qt program's test build (sottrazione_hooked)")
    p.add_argument("--site", help="the web page's site folder")
    p.add_argument("--page-in", default="chromium",
                   help="the browsers the page is played in, headless: chromium, firefox, or both (chromium,firefox)")
    p.add_argument("--page-on-x", action="store_true",
                   help="the page also in Chromium on Xvfb, with X input (slower)")
    p.add_argument("--drag-source", help="the drag_source program (a text dragged onto the views on X); "
                                         "by default beside the views_sessions program")
    p.add_argument("--first-seed", type=int, default=1)
    p.add_argument("--count", type=int, default=5)
    p.add_argument("--actions", type=int, default=60)
    p.add_argument("--replay", help="sessions written out, one a line (replays.txt), before the random ones")
    p.add_argument("--report", help="also write the differences to this file")
    args = p.parse_args()
    args.drag_source = args.drag_source or os.path.join(os.path.dirname(args.sessions), "drag_source")
    for program in [args.sessions, args.drag_source] + ([args.qt] if args.qt else []):
        if not os.access(program, os.X_OK):
            skip(f"{program} is not built (scripts/build)")
    sessions = (read_sessions(args.sessions, 0, 0, 0, args.replay) if args.replay else []) + \
        (read_sessions(args.sessions, args.first_seed, args.count, args.actions) if args.count else [])
    lines = []

    def report(text):
        print(text, flush=True)
        lines.append(text)

    engines = args.page_in.split(",")
    failed = False
    with tempfile.TemporaryDirectory(prefix="sottrazione-compare-") as work:
        for make in ([player("qt", "QtPlayer", args.qt, args.drag_source)] if args.qt else []) + \
                    ([player("chromium", "ChromiumPlayer", args.site)] if args.site and "chromium" in engines else []) + \
                    ([player("firefox", "FirefoxPlayer", args.site)] if args.site and "firefox" in engines else []) + \
                    ([player("chromium_x", "ChromiumOnXPlayer", args.site, args.drag_source)]
                     if args.site and args.page_on_x else []):
            view = make()
            try:
                started = time.monotonic()
                compared, differences, unplayed = run(view, sessions, report)
            finally:
                view.close()
            report(f"{view.name}: {len(sessions)} sessions, {compared} actions compared with the window, "
                   f"{differences} differences ({time.monotonic() - started:.0f} s)"
                   + "".join(f"; not given to the page: {n} x {why}" for why, n in sorted(unplayed.items())))
            failed = failed or differences > 0
    if args.report:
        with open(args.report, "w") as f:
            f.write("\n".join(lines) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
