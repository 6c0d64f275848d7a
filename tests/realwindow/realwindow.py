#!/usr/bin/python3
"""The drill's real window, used as a person and a screen reader use it: the
groups of test cases, and what each screen should read.

Each group starts the program under its own Xvfb and accessibility bus
(session.py), acts only with real X clicks and keys, and reads only the
AT-SPI tree (finder.py: a control found by its role and its place) and
screenshots (pixels.py: each control drawn whole at its place).

  realwindow.py --program PATH --layout-program PATH --group NAME [--wm openbox]
  realwindow.py --program PATH --layout-program PATH --dump

With --wm openbox a real window manager runs too: the window has decorations
and gets the focus from it, and its client area lies below the title bar.
"""

import argparse
import datetime
import json
import os
import re
import subprocess
import sys
import time

from finder import ANY, ROLES, Match, Window, dump, dump_controls
from kit import skip
from pixels import Picture, check_drill_picture, check_start_picture
from session import NOT_YET, Failure, Layout, Session, tool_missing, wait_until


def number_text(n):
    """The program's form of a whole number: a blank before zero and positives."""
    return ("-%d" if n < 0 else " %d") % abs(n)

# ----- what the screen should read ------------------------------------------

LANGUAGE = {
    "English": {
        "Label4": "Subtraction", "Label5": "Choose the numbers or let the computer do it",
        "controlla": "Check", "esegui": "Execute", "pulisci": "Clean up", "Azzera": "Set at zero",
        "Frame2": "Choice", "sceltamia": "I choose", "computer": "The pc chooses",
        "messaggio": "Read here my comments", "domande": "Questions 0", "errori": "Mistakes 0",
        "giorno": "Today is ", "ora": "It is ", "oraggiornata": "You are working since",
    },
    "Italian": {
        "Label4": "Sottrazioni", "Label5": "I numeri li scegli tu oppure il computer",
        "controlla": "Controlla", "esegui": "Esegui", "pulisci": "Pulisci", "Azzera": "Azzera",
        "Frame2": "Scelta", "sceltamia": "Scelgo io", "computer": "Sceglie il pc",
        "messaggio": " Leggi qui le mie osservazioni", "domande": "Domande 0", "errori": "Errori 0",
        "giorno": "Oggi è  ", "ora": "Sono le ore  ", "oraggiornata": "stai lavorando da ",
    },
}

TIME = r"\d\d:\d\d:\d\d"


def today():
    """Today's date as the program shows it (either side of midnight)."""
    days = {datetime.date.today(), (datetime.datetime.now() + datetime.timedelta(seconds=5)).date()}
    return "(%s)" % "|".join(d.strftime("%d/%m/%y") for d in days)


def elapsed(first_line, seconds=r"\d+", minutes=r"\d+"):
    return Match(re.escape(first_line) + r"\nMin\.  %s  sec\.  %s" % (minutes, seconds))


def chosen(language):
    """The screen just after a language is chosen, from the panel or the menu."""
    t = LANGUAGE[language]
    table = {name: t[name] for name in ("Label5", "Frame2", "messaggio", "domande", "errori")}
    table.update({
        "Label4": (t["Label4"], "-enabled"),
        "controlla": (t["controlla"], "-enabled"), "esegui": (t["esegui"], "-enabled"),
        "pulisci": (t["pulisci"], "-enabled"), "Azzera": (t["Azzera"], "enabled"),
        "sceltamia": (t["sceltamia"], "enabled -checked"), "computer": (t["computer"], "enabled -checked"),
        "Frame1": None, "Option1": None, "Option2": None, "Option3": None,
        "primoaddendo": " ", "secondoaddendo": " ", "risultato": " " * 20, "messGiusto": ANY,
        "giorno": Match(re.escape(t["giorno"]) + today()),
        "ora": Match(re.escape(t["ora"]) + TIME),
        "oraggiornata": ANY,
        "Frame3": None, "cmdItaliano": None, "CmdFrançais": None, "CmdEnglish": None, "CmdEspañol": None,
        "Text1": (ANY, "-enabled"), "Text2": (ANY, "-enabled"), "Text3": (ANY, "-enabled"),
        "esci": ("ESCI", "enabled"),
    })
    return table


START = {
    "Frame3": "",
    "cmdItaliano": ("Italiano", "enabled"), "CmdFrançais": ("Français", "enabled"),
    "CmdEnglish": ("English", "enabled"), "CmdEspañol": ("Español", "enabled"),
    "esci": ("ESCI", "enabled"), "giorno": " ", "ora": Match(TIME),
    "Frame2": None, "sceltamia": None, "computer": None,
    "Frame1": None, "Option1": None, "Option2": None, "Option3": None,
    "Label4": None, "Label5": None, "messaggio": None, "messGiusto": None,
    "domande": None, "errori": None, "oraggiornata": None,
    # beneath the panel, there for a screen reader; the buttons' captions are
    # blank, and the window names them in Italian
    "Text1": (" ", "-enabled"), "Text2": (" ", "-enabled"), "Text3": (" ", "-enabled"),
    "pulisci": ("Pulisci", "-enabled"), "controlla": ("Controlla", "-enabled"), "esegui": ("Esegui", "-enabled"),
    "Azzera": ("Azzera", "enabled"), "Picture1(0)": (ANY, "focused"),
    "Picture1(1)": (ANY, "-focused"), "Picture1(2)": (ANY, "-focused"),
}

# Where the focus is at start and after each press of Tab; then round again.
TAB_WALK = ["Picture1(0)", "Picture1(1)", "Picture1(2)", "Azzera", "esci",
            "CmdEspañol", "CmdEnglish", "CmdFrançais", "cmdItaliano", "Picture1(0)"]


def focus_on(name):
    return {n: (ANY, "focused" if n == name else "-focused") for n in TAB_WALK}


# ----- the groups -------------------------------------------------------------

def group_start(window):
    """A fresh start: what shows, the picture, the Tab walk, then ESCI."""
    s = window.s
    if s.name(s.frame) != " Progetto Selvanto 'Cirimbo'  SOTTRAZIONE ":
        raise Failure("the window is called %r" % s.name(s.frame))
    # without a window manager the client area is the screen; with one, the
    # session has checked that it and the decorations cover the screen
    if s.extents(s.frame) != s.client:
        raise Failure("the window is at %s, not over its client area %s" % (s.extents(s.frame), s.client))
    items = [(s.extents(s.menu_item(m["caption"]))[0], m["caption"]) for m in window.layout.menu]
    if sorted(items) != items:
        raise Failure("the menu bar reads %s" % [c for _, c in sorted(items)])
    window.expect(START, "the start screen (the time of day after the first tick)", timeout=4)
    check_start_picture(window)

    window.expect(focus_on(TAB_WALK[0]), "the first focus")
    play(window, [("key", "Tab", focus_on(name)) for name in TAB_WALK[1:]])

    window.click("esci")
    status = s.program_status()
    if status != 0:
        raise Failure("ESCI ended the program with status %s, not 0" % status)


def group_closebox(window):
    """Under a window manager: the window and its decorations cover the
    screen, it has the focus without the test giving it, and the close button
    of its title bar ends the program with status 0."""
    s = window.s
    s.client = s.read_client()  # still where the session found it settled
    if s.outer_frame() != (0, 0) + s.screen:
        raise Failure("the window with its decorations is at %s, not over the screen" % (s.outer_frame(),))
    if s.focused_window() != (s.wid, s.wid):
        raise Failure("the focus and the active window are %s, not the program's %s"
                      % (s.focused_window(), s.wid))
    window.expect(focus_on(TAB_WALK[0]), "the first focus")
    play(window, [("click", "CmdEnglish", {"Text1": (ANY, "-enabled"), "Frame3": None})])
    s.click_at(*s.close_box())
    status = s.program_status()
    if status != 0:
        raise Failure("the close button ended the program with status %s, not 0" % status)


def group_languages(window):
    """English from the panel, the date and a ticking clock, the picture of the
    drill, then Italian from the menu."""
    play(window, [("click", "CmdEnglish", chosen("English"))])
    for clock in ("ora", "oraggiornata"):
        before = window.text(clock)
        wait_until("%s to tick on from %r" % (clock, before), lambda: window.text(clock) != before, timeout=3,
                   retry=NOT_YET)
    window.expect({"oraggiornata": elapsed("You are working since", minutes="0")}, "the elapsed time")
    check_drill_picture(window, "after English")

    play(window, [
        ("menu", "Italiano", chosen("Italian")),
        ("then", None, {"oraggiornata": elapsed("stai lavorando da ", minutes="0")}),  # at the next tick
    ])

    # A screen reader's focus: a frame takes none, an option takes it.
    play(window, [
        ("grab", "Frame2", {"Frame2": (ANY, "-focused"), "computer": (ANY, "-focused")}),
        ("grab", "computer", {"computer": (ANY, "focused -checked"), "sceltamia": (ANY, "-focused -checked")}),
    ])


def draw(window, limit):
    """The exercise the program drew: the two numbers, as they read."""
    first, second = window.text("Text1"), window.text("Text2")
    if not (first.isdigit() and second.isdigit()):
        raise Failure("the numbers read %r and %r" % (first, second))
    a, b = int(first), int(second)
    if not 1 <= b <= a <= limit or first != str(a) or second != str(b):
        raise Failure("%r and %r are not two numbers from 1 to %d, the larger first" % (first, second, limit))
    return a, b


def units_first(n):
    """An answer as a child types it: units digit first."""
    return str(n)[::-1]


def play(window, steps):
    """Each step: a real action, then what the screen reads once it is done.
    ("then", None, table) waits for more after the same action."""
    for action, arg, table in steps:
        if action == "click":
            window.click(arg)
        elif action == "type":
            window.s.type_text(arg)
        elif action == "menu":
            window.menu(arg)
        elif action == "key":
            window.s.key(arg)
        elif action == "grab":  # a screen reader moves the focus there
            window.s.at.Component.grab_focus(window.get(arg))
        elif action != "then":
            raise ValueError(action)
        window.expect(table, "after %s %r" % (action, arg))


def group_computer(window):
    """Two exercises set by the computer, one answered wrong, then solved with
    Execute and cleared with Clean up, one answered right; then Set at zero."""
    play(window, [
        ("click", "CmdEnglish", chosen("English")),
        ("click", "computer", {"computer": ("The pc chooses", "checked"), "Frame1": "The pc chooses",
                               "Option1": ("Within 10", "-checked"), "Option2": ("Within 20", "-checked"),
                               "Option3": ("Within 1000", "-checked"), "Text1": ("", "-enabled"),
                               "Text2": ("", "-enabled"), "Text3": ("", "-enabled"),
                               "primoaddendo": "", "secondoaddendo": ""}),
        ("click", "Option2", {"Option2": ("Within 20", "checked"), "risultato": "Write the result",
                              "Text3": ("", "enabled focused"), "Text1": (Match(r"\d+"), "-enabled"),
                              "Text2": (Match(r"\d+"), "-enabled")}),
    ])
    a, b = draw(window, 20)
    wrong = a - b + 1
    play(window, [
        ("type", units_first(wrong), {"Text3": str(wrong), "risultato": "Now check",
                                      "controlla": ("Check", "enabled")}),
        ("click", "controlla", {"domande": "Questions 1", "errori": "Mistakes 1",
                                "messaggio": "That's not right, try again or click Execute",
                                "Text3": (str(wrong), "enabled"), "esegui": ("Execute", "enabled"),
                                "pulisci": ("Clean up", "enabled"), "controlla": ("Check", "focused")}),
        ("click", "esegui", {"messaggio": "The result is: " + number_text(a - b),
                             "Text3": (str(wrong), "-enabled"), "controlla": ("Check", "-enabled"),
                             "esegui": ("Execute", "-enabled"), "domande": "Questions 1",
                             "errori": "Mistakes 1", "risultato": "Now check"}),
        ("click", "pulisci", {"Text1": ("", "-enabled"), "Text2": ("", "-enabled"), "Text3": ("", "-enabled"),
                              "messaggio": "Read here my comments", "risultato": "", "messGiusto": "",
                              "Option2": ("Within 20", "-checked"), "controlla": ("Check", "-enabled"),
                              "esegui": ("Execute", "-enabled")}),
        ("click", "Option3", {"Option3": ("Within 1000", "checked"), "Text3": ("", "enabled focused"),
                              "Text1": Match(r"\d+"), "Text2": Match(r"\d+")}),
    ])
    a, b = draw(window, 1000)
    play(window, [
        ("type", units_first(a - b), {"Text3": str(a - b), "controlla": ("Check", "enabled")}),
        ("click", "controlla", {"domande": "Questions 2", "errori": "Mistakes 1",
                                "messGiusto": "The operation was right:  %s - %s = %s"
                                % (number_text(a), number_text(b), number_text(a - b)),
                                "messaggio": "Read here my comments", "Option3": ("Within 1000", "-checked"),
                                "Text3": (str(a - b), "-enabled"), "controlla": ("Check", "-enabled"),
                                "esegui": ("Execute", "-enabled"), "pulisci": ("Clean up", "enabled")}),
        # the elapsed time first: the next tick shows 0 min 1 s, for one second
        ("click", "Azzera", {"oraggiornata": elapsed("You are working since", seconds="1", minutes="0")}),
        ("then", None, {"domande": "Questions 0", "errori": "Mistakes 0", "Frame1": None, "Frame2": "Choice",
                        "computer": ("The pc chooses", "-checked"), "sceltamia": ("I choose", "-checked"),
                        "Text1": (str(a), "-enabled"), "Text2": (str(b), "-enabled")}),
    ])


def group_child(window):
    """An exercise set by the child in Italian, with a second number refused."""
    play(window, [
        ("click", "cmdItaliano", chosen("Italian")),
        ("click", "sceltamia", {"sceltamia": ("Scelgo io", "checked"), "Frame1": None,
                                "Text1": ("", "enabled focused"), "Text2": ("", "-enabled"),
                                "Text3": ("", "-enabled"), "primoaddendo": "Scrivi il primo numero",
                                "risultato": "", "pulisci": ("Pulisci", "enabled")}),
        ("type", "25", {"Text1": ("25", "enabled"), "primoaddendo": "",
                        "secondoaddendo": "Scrivi il secondo numero", "Text2": ("", "enabled")}),
        ("click", "Text2", {"Text1": ("25", "-enabled"), "Text2": ("", "focused")}),
        ("type", "3", {"Text2": "3", "secondoaddendo": "", "risultato": "Scrivi il risultato ",
                       "Text3": ("", "enabled")}),
        # 30 is not below 25: refused, the box emptied, the prompt back
        ("type", "0", {"Text2": ("", "enabled focused"), "secondoaddendo": "Scrivi il secondo numero",
                       "risultato": ""}),
        ("type", "7", {"Text2": "7", "secondoaddendo": "", "risultato": "Scrivi il risultato "}),
        ("click", "Text3", {"Text3": ("", "enabled focused"), "Text2": ("7", "-enabled")}),
        ("type", "81", {"Text3": "18", "risultato": " ora controlla", "controlla": ("Controlla", "enabled")}),
        ("click", "controlla", {"domande": "Domande 1", "errori": "Errori 0",
                                "messGiusto": "L'operazione era giusta:  25 -  7 =  18",
                                "Text3": ("18", "-enabled"), "controlla": ("Controlla", "-enabled")}),
        ("click", "pulisci", {"Text1": ("", "enabled focused"), "Text2": ("", "-enabled"),
                              "Text3": ("", "-enabled"), "messGiusto": "",
                              "primoaddendo": "Scrivi il primo numero", "secondoaddendo": "", "risultato": ""}),
    ])


def group_italiandesktop(window):
    """On an Italian school's computer (it_IT.UTF-8, where the C library
    writes and reads a decimal comma) a pasted "1.5" is read as 1.5, as on
    any other: 25 - 1.5 is not 24, and the result is 23.5."""
    window.s.x.own(".5")  # held on the clipboard until the desktop ends
    play(window, [
        ("click", "cmdItaliano", chosen("Italian")),
        ("click", "sceltamia", {"Text1": ("", "enabled focused")}),
        ("type", "25", {"Text1": "25", "secondoaddendo": "Scrivi il secondo numero"}),
        ("click", "Text2", {"Text2": ("", "focused")}),
        ("type", "1", {"Text2": "1", "Text3": ("", "enabled")}),
        ("key", "ctrl+v", {"Text2": ("1.5", "enabled focused"), "risultato": "Scrivi il risultato "}),
        ("key", "Tab", {"Text3": ("", "enabled focused")}),  # no click: no full stops counted
        ("type", "42", {"Text3": "24", "controlla": ("Controlla", "enabled")}),
        ("click", "controlla", {"domande": "Domande 1", "errori": "Errori 1", "messGiusto": "",
                                "messaggio": "Non va bene, riprova oppure clicca su Esegui"}),
        ("click", "esegui", {"messaggio": "Il risultato è 23.5"}),
    ])


# English, the pc chooses, within 20: the screen with the most on it.
ROAD_TO_RANGE = [
    ("click", "CmdEnglish", {"computer": "The pc chooses"}),
    ("click", "computer", {"Option2": "Within 20"}),
    ("click", "Option2", {"risultato": "Write the result", "Text1": Match(r"\d+")}),
]


def places(window):
    """Every control a screen reader finds: its extents within the client
    area, its text."""
    found = {}
    cx, cy = window.s.client[:2]
    for name in window.layout.order:
        if window.kind(name) in ROLES:
            acc, _ = window.find(name)
            if acc is not None:
                x, y, w, h = window.s.extents(acc)
                found[name] = [x - cx, y - cy, w, h, window.s.text(acc)]
    return found


def overlaps(found, layout):
    """Pairs of controls that overlap, not counting a frame and its own controls."""
    pairs = set()
    names = sorted(found)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if layout.rows[a]["container"] == b or layout.rows[b]["container"] == a:
                continue
            ax, ay, aw, ah = found[a]
            bx, by, bw, bh = found[b]
            if ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah:
                pairs.add((a, b))
    return pairs


def scale_run(window):
    """One run for the comparison of sizes: the places of every control at
    start and with an exercise within 20; at twice the size, the pictures."""
    start = places(window)
    if window.s.scale != 1:
        check_start_picture(window)
    play(window, ROAD_TO_RANGE)
    drill = places(window)
    if window.s.scale != 1:
        check_drill_picture(window, "at %d times the size" % window.s.scale)
    return {"start": start, "within 20": drill}


def group_scale(run, layout):
    """At twice the size: every control at twice its place and size, the arrow
    crisp, nothing overlapping that does not overlap at the normal size."""
    seen = {k: run(k) for k in (1, 2)}
    problems = []
    for moment in ("start", "within 20"):
        one = {n: tuple(r[:4]) for n, r in seen[1][moment].items()}
        two = {n: tuple(r[:4]) for n, r in seen[2][moment].items()}
        if set(one) != set(two):
            problems.append("%s: shown at 1 only: %s; at 2 only: %s"
                            % (moment, sorted(set(one) - set(two)), sorted(set(two) - set(one))))
        for name in sorted(set(one) & set(two)):
            x, y, w, h = one[name]
            X, Y, W, H = two[name]
            # a caption's width follows the font's metrics at each size; the
            # clock and the drawn numbers differ from run to run
            exact = layout.rows[name]["kind"] not in ("Label", "OptionButton")
            same_text = (seen[1][moment][name][4] == seen[2][moment][name][4]
                         and name not in Picture.CLOCKS)  # a tick may fall between two reads
            if (X, Y) != (2 * x, 2 * y) or (exact and (W, H) != (2 * w, 2 * h)):
                problems.append("%s: %s at 2 is not twice %s" % (name, two[name], one[name]))
            elif not exact and same_text and not (abs(W - 2 * w) <= 8 and abs(H - 2 * h) <= 4):
                problems.append("%s: %s at 2 is not about twice %s" % (name, two[name], one[name]))
        extra = overlaps(two, layout) - overlaps(one, layout)
        if extra:
            problems.append("%s: overlapping only at 2: %s" % (moment, sorted(extra)))
    if problems:
        raise Failure("at twice the size:\n    " + "\n    ".join(problems))


GROUPS = {
    "start": group_start,
    "languages": group_languages,
    "computer": group_computer,
    "child": group_child,
    "italiandesktop": group_italiandesktop,
}


def run_dump(window):
    dump_controls(window, "start screen")
    for step, title in zip(ROAD_TO_RANGE, ('"English"', '"The pc chooses"', '"Within 20"')):
        play(window, [step])
        dump_controls(window, "after %s" % title)
    dump(window.s, 'the whole tree after "Within 20"')


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--layout-program", required=True)
    ap.add_argument("--group", choices=sorted(GROUPS) + ["scale", "closebox"],
                    help="closebox needs --wm")
    ap.add_argument("--wm", choices=["openbox"], help="run a window manager too")
    ap.add_argument("--dump", action="store_true", help="print what a screen reader finds, step by step")
    ap.add_argument("--artifacts", help="directory for a screenshot when a check fails")
    ap.add_argument("--scale-run", type=int, help=argparse.SUPPRESS)  # one run of the scale group
    args = ap.parse_args()
    if not args.group and not args.dump and not args.scale_run:
        ap.error("give --group or --dump")
    if args.group == "closebox" and not args.wm:
        ap.error("the closebox group needs a window manager: --wm openbox")

    if args.wm and tool_missing([args.wm]):
        skip("%s is not installed (apt-get install %s)" % (args.wm, args.wm))

    missing = tool_missing(["Xvfb", "xdotool", "import", "dbus-daemon", "dbus-send", "/usr/libexec/at-spi-bus-launcher"]
                           + (["openbox", "xprop", "xwininfo"] if args.wm else []))
    if missing:
        print("missing: %s (scripts/install-deps installs them)" % " ".join(missing), file=sys.stderr)
        return 1
    if args.group == "italiandesktop":
        os.environ.update(LANG="it_IT.UTF-8", LC_ALL="it_IT.UTF-8")
        if tool_missing(["xclip"]):
            print("missing: xclip (scripts/install-deps installs it)", file=sys.stderr)
            return 1
    layout = Layout(args.layout_program)
    started = time.monotonic()
    tag = args.group or ("scale%d" % args.scale_run if args.scale_run else "dump")
    if args.wm:
        tag += "@" + args.wm

    class Started:
        def __init__(self, scale=1):
            self.scale = scale

        def __enter__(self):
            size = (1024 * self.scale, 768 * self.scale)
            self.session = Session(args.program, layout, screen=size, scale=self.scale, wm=args.wm).__enter__()
            return Window(self.session)

        def __exit__(self, kind, value, tb):
            if kind is not None and args.artifacts:
                os.makedirs(args.artifacts, exist_ok=True)
                self.session.save_screenshot(os.path.join(args.artifacts, "%s.png" % tag))
                try:
                    with open(os.path.join(args.artifacts, "%s.txt" % tag), "w") as out:
                        dump(self.session, "when %s failed" % tag, out)
                except Exception:  # the program may be gone
                    pass
            self.session.__exit__(kind, value, tb)
            return False

    def run_at(k):
        # Each size in a process of its own: a process reaches one bus only.
        argv = [sys.executable, os.path.abspath(__file__), "--program", args.program,
                "--layout-program", args.layout_program, "--scale-run", str(k)]
        if args.artifacts:
            argv += ["--artifacts", args.artifacts]
        if args.wm:
            argv += ["--wm", args.wm]
        r = subprocess.run(argv, capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            raise Failure("the run at %d times the size: %s" % (k, r.stderr.strip()[-3000:]))
        return json.loads(r.stdout.strip().splitlines()[-1])

    try:
        if args.dump:
            with Started() as window:
                run_dump(window)
        elif args.scale_run:
            with Started(args.scale_run) as window:
                print(json.dumps(scale_run(window)))
            return 0
        elif args.group == "scale":
            group_scale(run_at, layout)
        elif args.group == "closebox":
            with Started() as window:
                group_closebox(window)
        else:
            with Started() as window:
                GROUPS[args.group](window)
    except Failure as e:
        print("FAILED %s: %s" % (tag, e), file=sys.stderr)
        return 1
    print("%s passed in %.1f s" % (tag, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
