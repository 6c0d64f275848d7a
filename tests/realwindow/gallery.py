#!/usr/bin/python3
"""Screenshots of the real window, for people to look at.

One run starts the program under its own Xvfb (1024x768 times the scale, no
window manager) and accessibility bus, chooses one language from the start
panel, and walks through the drill with real clicks and keys, saving the
whole screen at each moment as OUT/<lang>-<k>x-<NN>-<moment>.png:

  01-start     the language panel
  02-mode      the choice of mode, just after the language
  03-computer  the pc chooses: the three ranges
  04-child     the child chooses: first number typed, second prompt showing
  05-right     a right answer within 1000 (typed units digit first), checked
  06-wrong     a wrong answer, checked
  07-result    the result, after Execute
  08-counters  questions and mistakes above 9

Nothing here is a test: a moment that does not come is reported and the run
fails, but the pictures are only looked at.

  gallery.py --program PATH --layout-program PATH --language it|fr|en|es
             --scale 1|2 --out DIR
"""

import argparse
import os
import sys
import time

from finder import ANY, Match, Window
from realwindow import draw, play, units_first
from session import Failure, Layout, Session, tool_missing  # noqa: E402

# The start panel's button of each language.
BUTTONS = {"it": "cmdItaliano", "fr": "CmdFrançais", "en": "CmdEnglish", "es": "CmdEspañol"}

BLANK = Match(r"\s*")
WORDS = Match(r".*\S.*")
DIGITS = Match(r"\d+")


def walk(window, language, shoot):
    """The moments of the gallery, each shot once the screen shows it."""
    s = window.s
    window.expect({"Frame3": "", "cmdItaliano": (ANY, "enabled")}, "the start panel")
    shoot("01-start")

    play(window, [("click", BUTTONS[language],
                   {"Frame3": None, "Frame2": WORDS, "sceltamia": (WORDS, "enabled -checked"),
                    "computer": (WORDS, "enabled -checked"), "Frame1": None})])
    shoot("02-mode")

    play(window, [("click", "computer", {"computer": (WORDS, "checked"), "Frame1": WORDS,
                                         "Option1": (WORDS, "-checked"), "Option3": (WORDS, "-checked")})])
    shoot("03-computer")

    play(window, [
        ("click", "sceltamia", {"sceltamia": (WORDS, "checked"), "Frame1": None,
                                "Text1": (ANY, "enabled focused"), "primoaddendo": WORDS}),
        ("type", "25", {"Text1": "25", "primoaddendo": BLANK, "secondoaddendo": WORDS,
                        "Text2": (ANY, "enabled")}),
    ])
    shoot("04-child")

    play(window, [
        ("click", "computer", {"computer": (WORDS, "checked"), "Frame1": WORDS}),
        ("click", "Option3", {"Option3": (WORDS, "checked"), "Text3": ("", "enabled focused"),
                              "Text1": DIGITS, "Text2": DIGITS}),
    ])
    a, b = draw(window, 1000)
    play(window, [
        ("type", units_first(a - b), {"Text3": str(a - b), "controlla": (WORDS, "enabled")}),
        ("click", "controlla", {"messGiusto": WORDS, "Text3": (str(a - b), "-enabled"),
                                "controlla": (WORDS, "-enabled")}),
    ])
    shoot("05-right")

    play(window, [("click", "Option3", {"Option3": (WORDS, "checked"), "Text3": ("", "enabled focused")})])
    a, b = draw(window, 1000)
    wrong = a - b + 1
    play(window, [
        ("type", units_first(wrong), {"Text3": str(wrong), "controlla": (WORDS, "enabled")}),
        ("click", "controlla", {"esegui": (WORDS, "enabled"), "Text3": (str(wrong), "enabled")}),
    ])
    shoot("06-wrong")

    play(window, [("click", "esegui", {"esegui": (WORDS, "-enabled"), "controlla": (WORDS, "-enabled"),
                                       "Text3": (str(wrong), "-enabled")})])
    shoot("07-result")

    # Each click on Check with the same wrong answer counts a question and a
    # mistake: eleven of them take both counters to two digits.
    play(window, [
        ("click", "pulisci", {"Option1": (WORDS, "-checked"), "Text3": ("", "-enabled")}),
        ("click", "Option1", {"Option1": (WORDS, "checked"), "Text3": ("", "enabled focused"),
                              "Text1": DIGITS}),
    ])
    a, b = draw(window, 10)
    play(window, [("type", units_first(a - b + 1), {"controlla": (WORDS, "enabled")})])
    for _ in range(11):
        window.click("controlla")
    # one right and one wrong answer before: 13 questions, 12 mistakes
    play(window, [("then", None, {"domande": Match(r".*\D13"), "errori": Match(r".*\D12")})])
    shoot("08-counters")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--layout-program", required=True)
    ap.add_argument("--language", required=True, choices=sorted(BUTTONS))
    ap.add_argument("--scale", type=int, choices=(1, 2), default=1)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    missing = tool_missing(["Xvfb", "xdotool", "import", "dbus-daemon", "dbus-send", "/usr/libexec/at-spi-bus-launcher"])
    if missing:
        print("missing: %s (scripts/install-deps installs them)" % " ".join(missing), file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    layout = Layout(args.layout_program)
    k = args.scale
    prefix = "%s-%dx-" % (args.language, k)
    started = time.monotonic()
    written = []
    try:
        with Session(args.program, layout, screen=(1024 * k, 768 * k), scale=k) as session:
            window = Window(session)

            def shoot(moment):
                path = os.path.join(args.out, prefix + moment + ".png")
                session.save_screenshot(path)
                if not os.path.isfile(path):
                    raise Failure("no picture written to %s" % path)
                written.append(path)

            walk(window, args.language, shoot)
    except Failure as e:
        print("gallery %s: %s" % (prefix, e), file=sys.stderr)
        return 1
    print("%s*: %d pictures in %.1f s" % (os.path.join(args.out, prefix), len(written),
                                           time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
