#!/usr/bin/python3
"""A blind child does the whole drill on the web page with Orca reading
Chromium or Firefox.

The desktop's Orca test (orca_test.py) with the page in place of the program:
the same private desktop and Orca (tests/kit/orca.py), the same road by real X
keys only (Tab, Space, Return and the digits), read from Orca's debug log. The
browser runs on the test's Xvfb, not headless, with its accessibility on, the
site served on 127.0.0.1. Every line Orca says from the first key on is
checked against the road's transcript (transcript()): after each key, the
control the focus reaches, Orca's change of mode and the window's lines, each
heard once; a Tab that moved Orca back into the box it left, or a line said
twice, fails. The subtraction may be heard at most twice as the answer box
takes the focus (its description, then the window's line). In Chromium the
road ends with the menu bar by keyboard (orca_test.menu_bar()): each entry
said as F10 and the arrows reach it.

  page_test.py --site build-web/site [--lang en|it] [--browser chromium|firefox] [--keep]

Skipped (kit/skip.py) only when Orca, its speech server, Xvfb, xdotool or
the browser is not installed.
"""

import argparse
import collections
import itertools
import json
import os
import re
import shutil
import sys

from kit.browsers import chromium, firefox
from kit.orca import OrcaSession, write_orca_settings
from orca_test import LANGUAGES, MINUS, TOOLS, Child, draws, exercise_numbers, menu_bar, outcome, road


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


def start_firefox(session, url, lang):
    """Firefox showing the page alone (kiosk), in the session's language, with
    a profile of its own that puts nothing in front of the page."""
    profile = os.path.join(session.dir, "firefox")
    session.start_program(firefox.kiosk(url, profile, lang), env={"GNOME_ACCESSIBILITY": "1"}, name="firefox")


BROWSERS = {"chromium": (chromium.CHROMIUM, start_chromium), "firefox": (firefox.FIREFOX, start_firefox)}


# What Orca says of the page's controls and keys, in its own words for each
# language, and the captions of the controls the road passes.
ORCA_WORDS = {
    "en": {
        "tab": "tab ", "return": "return ", "space": "space ", "escape": "escape ",
        "image": "\u2190 image.", "button": "%s push button.",
        "entry": "%s entry.", "panel": "%s panel.", "option": "%s.",
        "off": "not selected radio button", "on": "selected radio button", "chosen": "selected",
        "leaving panel": "leaving panel.", "focus mode": "Focus mode", "browse mode": "Browse mode",
        "panel buttons": ["ESCI", "Espa\u00f1ol", "English"],
        "zero": "Set at zero", "check": "Check", "clean": "Clean up", "execute": "Execute",
        "choice": "Choice", "mine": "I choose", "pc": "The pc chooses", "within": "Within %d",
    },
    "it": {
        "tab": "tabulazione ", "return": "invio ", "space": "spazio ", "escape": "esc ",
        "image": "\u2190 immagine.", "button": "%s pulsante.",
        "entry": "%s campo inserimento.", "panel": "%s pannello.", "option": "%s.",
        "off": "non selezionato pulsante radio", "on": "selezionato pulsante radio", "chosen": "selezionato",
        "leaving panel": "usciti dal pannello.", "focus mode": "Modalit\u00e0 focus",
        "browse mode": "Modalit\u00e0 navigazione",
        "panel buttons": ["ESCI", "Espa\u00f1ol", "English", "Fran\u00e7ais", "Italiano"],
        "zero": "Azzera", "check": "Controlla", "clean": "Pulisci", "execute": "Esegui",
        "choice": "Scelta", "mine": "Scelgo io", "pc": "Sceglie il pc", "within": "Entro %d",
    },
}

# Lines of the browser's own, not the page's: Chromium's notice, named by the
# site's address, of how to leave the full screen the page asks for on the
# first key ("notification http://127.0.0.1:PORT – To exit full screen...",
# the role in Orca's language).
BROWSER_LINES = {
    "chromium": re.compile(r"^\w+ http://127\.0\.0\.1:\d+ \u2013 "),
    "firefox": None,
}


# The browser in which the child also reaches the menu bar by keyboard.
MENU_BAR_BROWSER = "chromium"


def transcript(lang, menu_bar=False):
    """What Orca says along road() on the page, key by key: for each key, the
    word Orca echoes for it, the lines it makes Orca say (the control the
    focus reaches, Orca's change of mode as the focus enters or leaves a box,
    each line the window has it say), and the lines it may make Orca say (the
    answer box's description, which Orca may read as the box takes the
    focus). Within a key the lines come in no fixed order: the live region's
    line and the new focus are events Orca takes as the browser sends them."""
    w, o = LANGUAGES[lang], ORCA_WORDS[lang]
    steps = []

    def key(name, *lines, may=()):
        steps.append((o.get(name, name + " "), list(lines), list(may)))

    def button(name):
        return o["button"] % name

    def option(name, on):
        return [o["option"] % name, o["on"] if on else o["off"]]

    arrow = o["image"]
    sequence = draws()
    # The language from the panel: its buttons in the order of the window.
    key("tab", arrow)
    key("tab", arrow)
    key("tab", button(ORCA_WORDS["it"]["zero"]))  # its caption blank: the window's name, in Italian before a language
    for name in o["panel buttons"]:
        key("tab", button(name))
    key("return", arrow, w["mode"])
    # "The pc chooses".
    key("tab", arrow)
    key("tab", arrow)
    key("tab", button(o["zero"]))
    key("tab", o["panel"] % o["choice"], *option(o["mine"], False))
    key("tab", *option(o["pc"], False))
    key("space", o["chosen"])
    # "Within 20", round the order.
    key("tab", o["leaving panel"], button("ESCI"))
    for _ in range(3):
        key("tab", arrow)
    key("tab", button(o["zero"]))
    key("tab", o["panel"] % o["pc"], *option(o["within"] % 10, False))
    key("tab", *option(o["within"] % 20, False))

    def exercise(answer):
        a, b = exercise_numbers(sequence, 20)
        subtraction = "%d %s %d" % (a, MINUS, b)
        key("space", o["leaving panel"], o["entry"] % w["result_prompt"], o["focus mode"], subtraction,
            may=[subtraction + "."])
        for digit in reversed(str(answer(a, b))):
            key(digit)
        return a, b

    # Answered right, then Check.
    a, b = exercise(lambda a, b: a - b)
    key("tab", button(o["check"]), o["browse mode"])
    key("return", arrow, (w["right"] % (a, b, a - b)) + ". " + w["counts"] % (1, 0))
    # The next, answered wrong, then Check and Execute.
    key("tab", arrow)
    key("tab", arrow)
    key("tab", button(o["zero"]))
    key("tab", o["panel"] % o["pc"], *option(o["within"] % 10, False))
    key("tab", *option(o["within"] % 20, False))
    a, b = exercise(lambda a, b: (a - b + 1) % 10)
    key("tab", button(o["clean"]), o["browse mode"])
    key("tab", button(o["check"]))
    key("return", w["wrong"] + ". " + w["counts"] % (2, 1))
    key("tab", button(o["execute"]))
    key("return", arrow, w["result"] % (a - b))
    # Child mode: 25, then 30 refused.
    key("tab", arrow)
    key("tab", arrow)
    key("tab", button(o["zero"]))
    key("tab", o["panel"] % o["pc"], *option(o["within"] % 10, False))
    key("tab", *option(o["within"] % 20, True))
    key("tab", *option(o["within"] % 1000, False))
    key("tab", o["leaving panel"], o["panel"] % o["choice"], *option(o["mine"], False))
    key("space", o["leaving panel"], o["entry"] % w["first"], o["focus mode"], w["first"])
    key("2", w["second"])
    key("5")
    key("tab", o["entry"] % w["second"])
    key("3")
    key("0", w["second"])
    if menu_bar:
        # F10: the bar's first entry, then each entry Right and End reach (Orca
        # echoes neither key); Escape: the box again.
        key("F10", "Italiano.", "English.", "Espa\u00f1ol.")
        key("escape", o["entry"] % w["second"])
    return steps


def compare(heard, steps, browser):
    """Fails unless Orca said, after each key, exactly the lines of its step,
    each once (a line the browser says of its own, at most once, aside)."""
    own = BROWSER_LINES[browser]
    if own is not None:
        if sum(1 for line in heard if own.search(line)) > 1:
            raise AssertionError("the browser's own line was heard more than once: %r" % heard)
        heard = [line for line in heard if not own.search(line)]
    echoes = {echo for echo, _, _ in steps}
    groups = []  # [echo, lines said after it]
    for line in heard:
        if line not in echoes:
            line = " ".join(line.split())  # as it sounds: a run of blanks is one (a caption's own blank)
        if line in echoes:
            groups.append([line, []])
        elif groups:
            groups[-1][1].append(line)
        else:
            raise AssertionError("Orca said %r before the first key" % line)
    for n, (step, group) in enumerate(itertools.zip_longest(steps, groups)):
        if step is None or group is None:
            raise AssertionError("Orca echoed %d keys where the road has %d; from key %d: %r"
                                 % (len(groups), len(steps), n + 1, groups[n:n + 3] or steps[n:n + 3]))
        echo, lines, may = step
        said = collections.Counter(group[1])
        for line in may:
            if said[line] == 1:
                said[line] = 0
        if group[0] != echo or +said != collections.Counter(lines):
            raise AssertionError("key %d (%r): Orca said %r; the road has %r%s\n  the keys before: %r"
                                 % (n + 1, echo, group, [echo, lines],
                                    " (and may have %r)" % may if may else "", groups[max(0, n - 3):n]))


def at_most_twice(child, mark, subtraction):
    heard = child.since(mark)
    times = sum(line.count(subtraction) for line in heard)
    if times > 2:
        raise AssertionError("the subtraction %r was heard %d times as the answer box took the focus: %r"
                             % (subtraction, times, heard))


def play(site_dir, lang, keep, browser):
    from kit.page import Site  # the site on 127.0.0.1
    w = LANGUAGES[lang]
    site = Site(site_dir)
    try:
        with OrcaSession(lang=w["locale"], keep_dir=keep, orca_settings=ORCA_SETTINGS) as s:
            BROWSERS[browser][1](s, site.url, lang)
            s.focus_window("SOTTRAZIONE")  # the page's title: no window manager here
            s.wait_for_speech(r"\u2190", timeout=60)  # the first focus: the arrow behind the panel
            s.spoken_since_last(settle=1.0)  # the rest of what Orca reads as the page loads
            # Orca holds a live region's line for 0.1 s before it speaks it, and a
            # key pressed meanwhile drops it (Chromium's events come 0.1-0.3 s
            # after the key): the child listens after each key.
            child = Child(s, w, listens=True)
            road(child, exercise_set=at_most_twice)
            if browser == MENU_BAR_BROWSER:
                menu_bar(child)
            heard = child.since(0, settle=1.5)  # and whatever came after the road's last line
            if keep:
                print("Orca's log: %s" % s.debug_file)
            compare(heard, transcript(lang, menu_bar=browser == MENU_BAR_BROWSER), browser)
            return heard
    finally:
        site.stop()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--lang", choices=sorted(LANGUAGES), default="en")
    ap.add_argument("--keep", action="store_true")
    ap.add_argument("--browser", choices=sorted(BROWSERS), default="chromium")
    args = ap.parse_args()
    program = BROWSERS[args.browser][0]
    missing = [t for t in TOOLS if not shutil.which(t)] + ([] if os.access(program, os.X_OK) else [program])
    return outcome(missing, lambda: play(args.site, args.lang, args.keep, args.browser))


if __name__ == "__main__":
    sys.exit(main())
