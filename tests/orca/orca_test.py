#!/usr/bin/python3
"""A blind child does the whole drill with Orca, the desktop's screen reader.

The program runs under Orca on a private desktop (tests/kit/orca.py); the test
acts with real X keys only, as a child who cannot see the window does (Tab,
Space, Return and the digits), and reads what Orca spoke from its debug log.
For each language: the language from the start panel by keyboard; a computer
exercise answered right and one answered wrong, then Execute; a child-mode
exercise with a second number refused; the menu bar reached by F10, its
entries said as the arrows move along it.

  orca_test.py --program PATH [--lang en|it] [--wm] [--keep]

Skipped (kit/skip.py) only when Orca or the speech server is not installed.
"""

import argparse
import math
import re
import shutil
import struct
import sys
import time

from kit import skip
from kit.orca import HarnessError, OrcaSession

MINUS = "\u2212"

# What the drill says in each language, and the desktop Orca runs on.
LANGUAGES = {
    "en": {
        "locale": "C.UTF-8", "tabs_to_button": 6, "space": "space",
        "mode": "Choice: I choose, The pc chooses",
        "result_prompt": "Write the result",
        "right": "The operation was right: %d " + MINUS + " %d = %d",
        "counts": "Questions %d, Mistakes %d",
        "wrong": "That's not right, try again or click Execute",
        "result": "The result is: %d",
        "first": "Write the first number", "second": "Write the second number",
    },
    "it": {
        "locale": "it_IT.UTF-8", "tabs_to_button": 8, "space": "spazio",
        "mode": "Scelta: Scelgo io, Sceglie il pc",
        "result_prompt": "Scrivi il risultato",
        "right": "L'operazione era giusta: %d " + MINUS + " %d = %d",
        "counts": "Domande %d, Errori %d",
        "wrong": "Non va bene, riprova oppure clicca su Esegui",
        "result": "Il risultato è %d",
        "first": "Scrivi il primo numero", "second": "Scrivi il secondo numero",
    },
}


def draws():
    """The drill's random sequence: the same in every run of the program."""
    x = 327680
    while True:
        x = (1140671485 * x + 12820163) % (1 << 24)
        yield struct.unpack("f", struct.pack("f", x / 16777216.0))[0]


class Child:
    def __init__(self, session, words, listens=False):
        self.s = session
        self.w = words
        self.listens = listens  # after each key, until Orca has said what it made appear
        self.heard = []    # every line matched or passed over, in order
        self.pending = []  # lines read from the log, not yet looked at
        self.said = []     # every line read from the log, whole

    def keys(self, *keys):
        if not self.listens:
            self.s.send_keys(*keys)
            return
        for key in keys:
            self.s.send_keys(key)
            self.read(self.s.spoken_since_last(settle=0.4, timeout=5, min_wait=0.1))

    def read(self, lines):
        self.pending += lines
        self.said += lines

    def mark(self):
        """Where the lines Orca speaks from now on begin (for since())."""
        return len(self.said)

    def since(self, mark, settle=0.7):
        """Every line Orca spoke since the mark, once its log has been quiet for
        `settle` seconds (the clock writes to it every second; the lines stay
        to be expected)."""
        self.read(self.s.spoken_since_last(settle=settle, timeout=10))
        return self.said[mark:]

    def expect(self, text, what):
        """Waits until Orca has spoken `text` (a whole spoken line or part of one)."""
        deadline = time.monotonic() + 15
        while True:
            while self.pending:
                line = self.pending.pop(0)
                if text in line:
                    # What follows in the same line may be the next thing expected.
                    rest = line[line.index(text) + len(text):]
                    self.heard.append(line[:len(line) - len(rest)])
                    if rest.strip(" ."):
                        self.pending.insert(0, rest)
                    return
                self.heard.append(line)
            if time.monotonic() > deadline:
                raise AssertionError("%s: Orca never said %r; it said %r" % (what, text, self.heard[-12:]))
            self.read(self.s.parse_speech(self.s.log_since_last()))
            time.sleep(0.05)


def exercise_numbers(sequence, limit):
    a = math.floor(next(sequence) * limit + 1)
    b = math.floor(next(sequence) * limit + 1)
    return max(a, b), min(a, b)


def road(child, exercise_set=None):
    """The whole drill by keyboard, from the first focus (the arrow behind the
    panel): the language from the panel; a computer exercise answered right
    and one answered wrong, then Execute; child mode with 30 refused after 25.
    exercise_set(child, mark, subtraction), if given, is called once each
    computer subtraction has been heard, mark being child.mark() taken before
    the key that set it."""
    w = child.w
    sequence = draws()

    def exercise(what):
        a, b = exercise_numbers(sequence, 20)
        subtraction = "%d %s %d" % (a, MINUS, b)
        child.expect(subtraction, what)
        if exercise_set:
            exercise_set(child, mark, subtraction)
        return a, b

    # The language from the panel: Tab along the order to its button, Return.
    child.keys(*["Tab"] * w["tabs_to_button"])
    child.keys("Return")
    child.expect(w["mode"], "the choice of mode after the language")

    # "The pc chooses": from the first arrow, past the other two and Azzera, to the option.
    child.keys(*["Tab"] * 5, "space")
    child.expect(w["space"], "the key that chose the computer")
    # "Within 20": round the order to the ranges, the second of them.
    mark = child.mark()
    child.keys(*["Tab"] * 7, "space")
    child.expect(w["result_prompt"], "the answer box's prompt")
    a, b = exercise("the subtraction as the answer box takes the focus")
    child.keys(*reversed(str(a - b)))
    child.keys("Tab", "Return")  # to Check
    child.expect(w["right"] % (a, b, a - b), "the right-answer line")
    child.expect(w["counts"] % (1, 0), "the counts after a right answer")

    # The next exercise, answered wrong, then Execute.
    mark = child.mark()
    child.keys(*["Tab"] * 5, "space")
    a, b = exercise("the second subtraction")
    child.keys(str((a - b + 1) % 10))
    child.keys("Tab", "Tab", "Return")  # past Clean up, enabled since the first check, to Check
    child.expect(w["wrong"], "the wrong-answer line")
    child.expect(w["counts"] % (2, 1), "the counts after a wrong answer")
    child.keys("Tab", "Return")  # to Execute
    child.expect(w["result"] % (a - b), "the result line")

    # Child mode: the first number, then a second one that is too large.
    child.keys(*["Tab"] * 7, "space")
    child.expect(w["first"], "the first prompt in child mode")
    child.keys("2", "5")
    child.expect(w["second"], "the second prompt")
    child.keys("Tab")
    child.expect(w["second"], "the second box, named by its prompt, as it takes the focus")
    child.keys("3", "0")
    child.expect(w["second"], "the prompt that comes back when 30 is refused")


def menu_bar(child):
    """After road(): the menu bar by keyboard. F10 takes the focus to its first
    entry, the arrows along it, each entry said by its name; Escape gives the
    focus back to the second box."""
    w = child.w
    child.keys("F10")
    child.expect("Italiano", "the menu bar's first entry as F10 takes the focus there")
    child.keys("Right")
    child.expect("English", "the next entry as Right moves along the bar")
    child.keys("End")
    child.expect("Español", "the last entry as End goes there")
    child.keys("Escape")
    child.expect(w["second"], "the second box again as Escape gives the focus back")


def play(program, lang, keep, wm):
    w = LANGUAGES[lang]
    with OrcaSession(lang=w["locale"], keep_dir=keep, window_manager=wm) as s:
        s.start_program([program], env={"LANG": w["locale"], "LC_ALL": w["locale"]})
        if not wm:
            s.focus_window("SOTTRAZIONE")  # a window manager gives the focus itself
        s.wait_for_speech(r"\u2190|image|immagine")  # the first focus: the arrow behind the panel
        child = Child(s, w)
        road(child)
        menu_bar(child)
        if keep:
            print("Orca's log: %s" % s.debug_file)
        return child.heard


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--lang", choices=sorted(LANGUAGES), default="en")
    ap.add_argument("--keep", action="store_true")
    ap.add_argument("--wm", action="store_true", help="under openbox")
    args = ap.parse_args()
    missing = [t for t in TOOLS + (("openbox",) if args.wm else ()) if not shutil.which(t)]
    return outcome(missing, lambda: play(args.program, args.lang, args.keep, args.wm))


TOOLS = ("orca", "speech-dispatcher", "espeak-ng", "Xvfb", "xdotool")


def outcome(missing, play):
    """The exit status: skipped when a tool is missing, 1 when Orca did not
    say what it should, else 0, with every line Orca said."""
    if missing:
        skip("not installed: %s (scripts/install-deps installs them)" % " ".join(missing))
    try:
        heard = play()
    except (AssertionError, HarnessError) as e:
        print("FAILED: %s" % e)
        return 1
    print("Orca said, in order:")
    for line in heard:
        print("  %r" % line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
