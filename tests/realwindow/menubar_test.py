#!/usr/bin/python3
"""The menu bar by keyboard on the real window, under Xvfb with real X keys:
mid-drill in English, F10 then Right and Return switches to English again
(the counters back to zero), and Alt pressed and let go alone, then Right
twice and Return, switches to French; Alt held with a digit reaches no bar
and types nothing. Read through the accessibility tree.

  menubar_test.py --program sottrazione --layout-program layout_json [--wm openbox]
"""
import argparse
import sys

from finder import Window
from kit import Failure, wait_until
from session import NOT_YET, Layout, Session


def focused_entry(s):
    """The menu bar's entry a screen reader is told has the focus, or None."""
    for acc, _ in s.walk():
        if acc.get_role() == s.at.Role.MENU_ITEM and s.has_state(acc, "focused"):
            return acc.get_name()
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--layout-program", required=True)
    ap.add_argument("--wm", choices=["openbox"])
    args = ap.parse_args()
    with Session(args.program, Layout(args.layout_program), wm=args.wm) as s:
        w = Window(s)

        def click(name):
            s.click_at(*w.centre(name))

        def until(what, check):
            wait_until(what, check, timeout=5, retry=NOT_YET)

        click("CmdEnglish")
        until("English chosen", lambda: w.text("controlla") == "Check")
        click("computer")
        click("Option2")
        until("an exercise", lambda: w.text("Text1").isdigit())
        click("Text3")
        s.type_text("1")
        until("the digit typed", lambda: w.text("Text3") == "1")
        click("controlla")
        until("a question counted", lambda: w.text("domande") == "Questions 1")

        # F10, Right, Return: English again, the counters back to zero.
        s.key("F10")
        until("the first entry focused", lambda: focused_entry(s) == "Italiano")
        s.key("Right")
        until("the second entry focused", lambda: focused_entry(s) == "English")
        s.key("Return")
        until("English chosen again", lambda: w.text("domande") == "Questions 0")
        until("the bar left", lambda: focused_entry(s) is None)

        # Alt held with a digit: no bar, no digit anywhere.
        click("computer")
        click("Option1")
        until("an exercise", lambda: w.text("Text1").isdigit())
        s.key("alt+4")
        s.key("Escape")  # (nothing to leave)
        if focused_entry(s) is not None or w.text("Text3") != "":
            raise Failure("Alt with a digit reached the menu bar or typed the digit")

        # Alt alone, Right twice, Return: French, mid-drill.
        s.key("Alt_L")
        until("the first entry focused by Alt", lambda: focused_entry(s) == "Italiano")
        s.key("Right", "Right")
        until("the third entry focused", lambda: focused_entry(s) == "Francais")
        s.key("Return")
        until("French chosen", lambda: w.text("domande") == "Demandes 0")
        until("the bar left", lambda: focused_entry(s) is None)
    print("menu bar by keyboard: F10 and Alt, Right and Return switch the language mid-drill")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as e:
        print("FAIL:", e, file=sys.stderr)
        sys.exit(1)
