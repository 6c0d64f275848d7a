"""Finding the drill's controls in its real window as a screen reader does:
the accessible at a control's place (from the layout, below the menu bar)
must be it, with the role a screen reader is told its kind has; and what a
screen reader can reach, written out."""

import re
import sys

from session import NOT_YET, Failure, wait_until

# What a screen reader is told each kind of control is.
ROLES = {
    "Frame": "panel",
    "CommandButton": "push button",
    "TextBox": "text",
    "Label": "label",
    "OptionButton": "radio button",
    "Picture": "image",
}


class Match:
    """An expected text given as a pattern (the clock, the date)."""

    def __init__(self, pattern):
        self.regex = re.compile(pattern, re.S)

    def ok(self, text):
        return self.regex.fullmatch(text) is not None

    def __repr__(self):
        return "/%s/" % self.regex.pattern


ANY = Match(".*")


def inside(px, py, rect):
    x, y, w, h = rect
    return x <= px < x + w and y <= py < y + h


# ----- finding controls ------------------------------------------------------


class Window:
    """The controls of one running program, found by role and place."""

    def __init__(self, session):
        self.s = session
        self.layout = session.layout

    def kind(self, name):
        return self.layout.rows[name]["kind"]

    def probe_point(self, name):
        """A point that belongs to the control and to none of its children."""
        x, y, w, h = self.s.screen_rect(name)
        row = self.layout.rows[name]
        if row["autoSize"]:
            return x + 1, y + 1  # it grows from its top-left corner
        if row["kind"] == "OptionButton":
            return x + 7 * self.s.scale, y + h // 2  # its round button
        children = [self.s.screen_rect(n) for n, r in self.layout.rows.items() if r["container"] == name]
        cands = [(x + w // 2, y + h // 2)] + [(x + 4 * self.s.scale, y + h * k // 8) for k in range(1, 8)]
        for px, py in cands:
            if not any(inside(px, py, r) for r in children):
                return px, py
        raise Failure("no free point inside %s" % name)

    def find(self, name):
        """The accessible showing `name` at its place, or (None, why)."""
        px, py = self.probe_point(name)
        acc = self.s.accessible_at(px, py)
        role = self.s.role(acc)
        ext = self.s.extents(acc)
        want_role = ROLES[self.kind(name)]
        want = self.s.screen_rect(name)
        if self.layout.rows[name]["autoSize"]:
            placed = ext[:2] == want[:2]
        elif self.kind(name) == "OptionButton":
            # Qt gives a radio button the extents of its round button and
            # caption, from the left edge, within the button's rectangle
            placed = (ext[0] == want[0] and want[1] <= ext[1] and ext[1] + ext[3] <= want[1] + want[3]
                      and ext[2] <= want[2])
        else:
            placed = ext == want
        if role == want_role and placed and self.s.showing(acc):
            return acc, None
        return None, "at (%d,%d) a %s %r at %s" % (px, py, role, self.s.text(acc), ext)

    def get(self, name):
        acc, why = self.find(name)
        if acc is None:
            raise Failure("%s (a %s at %s) is not there: %s"
                          % (name, ROLES[self.kind(name)], self.s.screen_rect(name), why))
        return acc

    def text(self, name):
        return self.s.text(self.get(name))

    def centre(self, name):
        x, y, w, h = self.s.screen_rect(name)
        return x + w // 2, y + h // 2

    # What one control looks like to a screen reader, against what is expected.
    def mismatch(self, name, want):
        acc, why = self.find(name)
        if want is None:
            return None if acc is None else "%s shows %r but should be hidden" % (name, self.s.text(acc))
        if acc is None:
            return "%s should show but does not: %s" % (name, why)
        text, states = (want, "") if not isinstance(want, tuple) else want
        got = self.s.text(acc)
        if isinstance(text, Match):
            if not text.ok(got):
                return "%s reads %r, not %r" % (name, got, text)
        elif got != text:
            return "%s reads %r, not %r" % (name, got, text)
        have = self.s.states(acc)
        for st in states.split():
            if st.startswith("-") and st[1:] in have:
                return "%s is %s, but should not be" % (name, st[1:])
            if not st.startswith("-") and st not in have:
                return "%s is not %s (states: %s)" % (name, st, " ".join(sorted(have)))
        return None

    def expect(self, table, what, timeout=5.0):
        """Waits until every control of the table reads as expected."""
        problems = []

        def all_match():
            problems[:] = [p for p in (self.mismatch(n, w) for n, w in table.items()) if p]
            return not problems

        try:
            wait_until(what, all_match, timeout=timeout, retry=NOT_YET)
        except Failure as e:
            raise Failure("%s:\n    %s" % (e, "\n    ".join(problems)))

    # Real input.
    def click(self, name):
        self.get(name)
        if self.kind(name) == "OptionButton":
            # on its round button, as a person aims, not the empty middle
            self.s.click_at(*self.probe_point(name))
        else:
            self.s.click_at(*self.centre(name))

    def menu(self, caption):
        x, y, w, h = self.s.extents(self.s.menu_item(caption))
        self.s.click_at(x + w // 2, y + h // 2)


# ----- the screen reader's view ---------------------------------------------

def describe(session, acc):
    role = session.role(acc)
    text = session.text(acc)
    states = sorted(session.states(acc) & {"enabled", "focusable", "focused", "checked", "editable",
                                           "showing", "read-only", "checkable"})
    extra = ""
    if acc.get_description():
        extra = " description=%r" % acc.get_description()
    if session.name(acc) != text:
        extra += " name=%r" % session.name(acc)
    return "%s %r%s [%s]" % (role, text, extra, " ".join(states))


def dump(session, title, out=sys.stdout):
    """What a screen reader can reach: every showing accessible, in tree order."""
    print("== %s" % title, file=out)
    for acc, depth in session.walk():
        if session.showing(acc):
            print("%s%s  @%s" % ("  " * depth, describe(session, acc), session.extents(acc)), file=out)


def dump_controls(window, title, out=sys.stdout):
    """Each control of the layout as a screen reader finds it at its place."""
    s = window.s
    print("== %s" % title, file=out)
    print("  window: %s %r [%s]" % (s.role(s.frame), s.name(s.frame),
                                    " ".join(sorted(s.states(s.frame) & {"active", "showing"}))), file=out)
    for name in window.layout.order:
        if window.kind(name) not in ROLES:
            continue
        acc, _ = window.find(name)
        print("  %-15s %s" % (name, describe(s, acc) if acc else "(not shown)"), file=out)
    for m in window.layout.menu:
        try:
            print("  %-15s %s" % (m["name"], describe(s, s.menu_item(m["caption"]))), file=out)
        except Failure as e:
            print("  %-15s %s" % (m["name"], e), file=out)
