#!/usr/bin/python3
"""Every control of the real window that shows has a name, at each state of a
drill reached with real X clicks and keys, read through the accessibility
tree (AT-SPI) as a screen reader reads it: the start with the panel over the
drill area, Set at zero pressed by keyboard before any language, a language
from the menu bar, computer mode with an exercise, a wrong answer, the result
shown, child mode with a refused number, the language switched mid-drill. A
label built disabled (the title) is told as disabled. Labels are read as
their text and a group of no options only draws: neither needs a name.

  names_test.py --program sottrazione --layout-program layout_json [--wm openbox]
"""
import argparse
import sys

from finder import Window
from kit import Failure, wait_until
from session import NOT_YET, Layout, Session

# The roles of what a person reaches or reads by name.
NAMED = {"push button", "radio button", "text", "entry", "image", "menu item", "check box", "combo box",
         "toggle button", "spin button", "slider", "link"}


def unnamed(s):
    """Every showing accessible of the window that needs a name and has none
    (a blank one counts as none), described."""
    problems = []
    for acc, _ in s.walk():
        if not s.showing(acc):
            continue
        role = s.role(acc)
        options = role == "panel" and any(s.role(c) == "radio button" for c in s.children(acc))
        if (role in NAMED or options) and not (s.name(acc) or "").strip():
            problems.append("a %s at %s, %r, has no name" % (role, s.extents(acc), s.text(acc)))
    return problems


def focused(s):
    for acc, _ in s.walk():
        if s.has_state(acc, "focused"):
            return acc
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--layout-program", required=True)
    ap.add_argument("--wm", choices=["openbox"])
    args = ap.parse_args()
    layout = Layout(args.layout_program)
    problems = []
    disabled_seen = []
    with Session(args.program, layout, wm=args.wm) as s:
        w = Window(s)

        def until(what, check):
            wait_until(what, check, timeout=5, retry=NOT_YET)

        def named(state, **names):
            """The state's tree: nothing showing unnamed, each control given its name."""
            for p in unnamed(s):
                problems.append("%s: %s" % (state, p))
            for control, name in names.items():
                if s.name(w.get(control)) != name:
                    problems.append("%s: %s is named %r, not %r" % (state, control, s.name(w.get(control)), name))
            for control, row in layout.rows.items():
                if row["kind"] == "Label" and row["disabled"] and w.find(control)[0] is not None:
                    states = s.states(w.get(control))
                    disabled_seen.append(control)
                    if "enabled" in states or "sensitive" in states:
                        problems.append("%s: %s is drawn disabled but told enabled" % (state, control))

        def click(name):
            s.click_at(*w.centre(name))

        # The start: the panel over the drill area, whose captions are blank.
        until("the panel", lambda: w.text("cmdItaliano") == "Italiano")
        named("the start", Text1="Primo numero", Text3="Differenza", Azzera="Azzera", esegui="Esegui")

        # Set at zero, under the panel, reached by Tab and pressed with Space.
        zero = s.screen_rect("Azzera")
        for _ in range(len(layout.tab_order) + 1):
            f = focused(s)
            if f is not None and s.role(f) == "push button" and s.extents(f) == zero:
                break
            s.key("Tab")
            wait_until("the focus moved", lambda: focused(s) is not f, timeout=5, retry=NOT_YET)
        else:
            raise Failure("Tab never reached Set at zero")
        if s.name(f) != "Azzera":
            problems.append("Set at zero, reached by Tab, is named %r" % s.name(f))
        s.key("space")
        until("the panel gone", lambda: w.find("cmdItaliano")[0] is None)
        named("Set at zero before any language", Text2="Secondo numero", controlla="Controlla", pulisci="Pulisci")

        w.menu("English")
        until("English chosen", lambda: w.text("controlla") == "Check")
        named("a language chosen", Text1="First number", Azzera="Set at zero", Frame2="Choice")

        click("computer")
        until("computer mode", lambda: w.find("Option2")[0] is not None)
        w.click("Option2")
        until("an exercise", lambda: w.text("Text1").isdigit() and w.text("Text2").isdigit())
        named("computer mode with an exercise", Text3="Write the result", Option2="Within 20")

        difference = int(w.text("Text1")) - int(w.text("Text2"))
        click("Text3")
        s.type_text("1" if difference == 0 else "0")
        until("the digit typed", lambda: w.text("Text3") != "")
        click("controlla")
        until("a wrong answer", lambda: w.text("errori") == "Mistakes 1")
        named("a wrong answer", Text1="First number")

        click("esegui")
        until("the result", lambda: w.text("messaggio").startswith("The result is"))
        named("the result shown")

        w.click("sceltamia")
        until("child mode", lambda: w.text("primoaddendo") == "Write the first number")
        s.type_text("25")
        click("Text2")
        s.type_text("30")
        until("30 refused", lambda: w.text("Text1") == "25" and w.text("Text2") == ""
              and w.text("secondoaddendo") == "Write the second number")
        named("child mode with a refused number", Text2="Write the second number")

        w.menu("Francais")
        until("French mid-drill", lambda: w.text("controlla") == "Contr\u00f4le")
        named("the language switched mid-drill", Text1="Premier nombre", Text3="Diff\u00e9rence",
              Azzera="D\u00e9bout", Frame2="Choix")
    if not disabled_seen:
        problems.append("no label built disabled was ever found to judge")
    if problems:
        raise Failure("controls told no name, or the wrong one:\n    " + "\n    ".join(problems))
    print("names: every control that shows is named at each state of a drill")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as e:
        print("FAIL:", e, file=sys.stderr)
        sys.exit(1)
