#!/usr/bin/python3
"""A blind child does the whole drill on the web page with Orca reading Chromium.

The desktop's Orca test (orca_test.py) with the page in place of the program:
the same private desktop and Orca (tests/kit/orca.py), the same road by real X
keys only (Tab, Space, Return and the digits) and the same lines to hear, read
from Orca's debug log. Chromium runs on the test's Xvfb, not headless, with its
renderer's accessibility on, the site served on 127.0.0.1. Besides every line
of the road (the prompt that comes back when 30 is refused included), the
subtraction may be heard at most twice as the answer box takes the focus.

  page_test.py --site build-web/site [--lang en|it] [--keep]

Exit status 77 (skipped) only when Orca, its speech server, Xvfb, xdotool or
Chromium is not installed.
"""

import argparse
import json
import os
import shutil
import sys

from kit.browsers import chromium
from kit.orca import OrcaSession, write_orca_settings
from orca_test import LANGUAGES, TOOLS, Child, outcome, road


# Orca reads a page through on load ("say all"), and in browse mode it gives
# each control it reads the browser's focus: the window takes such a focus as
# given from outside, so a key pressed meanwhile acts wherever the reading has
# got to. The child here starts with Tab at once: the page is not read on load.
ORCA_SETTINGS = write_orca_settings(sayAllOnLoad=False)


def start_chromium(session, url, lang):
    """Chromium showing the page alone, in the session's language, with a
    profile of its own that does not offer to translate the first screen (in
    Italian), a dialog Orca would read between the drill's lines."""
    profile = os.path.join(session.dir, "chromium")
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
        json.dump({"translate": {"enabled": False}}, f)
    session.start_program(chromium.app(url, profile, lang), env={"ACCESSIBILITY_ENABLED": "1"}, name="chromium")


def at_most_twice(child, mark, subtraction):
    heard = child.since(mark)
    times = sum(line.count(subtraction) for line in heard)
    if times > 2:
        raise AssertionError("the subtraction %r was heard %d times as the answer box took the focus: %r"
                             % (subtraction, times, heard))


def play(site_dir, lang, keep):
    from kit.page import Site  # the site on 127.0.0.1
    w = LANGUAGES[lang]
    site = Site(site_dir)
    try:
        with OrcaSession(lang=w["locale"], keep_dir=keep, orca_settings=ORCA_SETTINGS) as s:
            start_chromium(s, site.url, lang)
            s.focus_window("SOTTRAZIONE")  # the page's title: no window manager here
            s.wait_for_speech(r"\u2190", timeout=60)  # the first focus: the arrow behind the panel
            # Orca holds a live region's line for 0.1 s before it speaks it, and a
            # key pressed meanwhile drops it (Chromium's events come 0.1-0.3 s
            # after the key): the child listens after each key.
            child = Child(s, w, listens=True)
            road(child, exercise_set=at_most_twice)
            if keep:
                print("Orca's log: %s" % s.debug_file)
            return child.heard
    finally:
        site.stop()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--lang", choices=sorted(LANGUAGES), default="en")
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()
    missing = [t for t in TOOLS if not shutil.which(t)]
    missing += [] if os.access(chromium.CHROMIUM, os.X_OK) else [chromium.CHROMIUM]
    return outcome(missing, lambda: play(args.site, args.lang, args.keep))


if __name__ == "__main__":
    sys.exit(main())
