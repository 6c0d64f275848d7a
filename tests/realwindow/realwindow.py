#!/usr/bin/python3
"""The drill's real window, used as a person and a screen reader use it.

Each group starts the program under its own Xvfb and accessibility bus, acts
only with real X clicks and keys, and reads only the AT-SPI tree and
screenshots. A control is found by its role and its place: the accessible at
the control's place (from the layout, below the menu bar) must be it.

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

from kit import skip
from session import NOT_YET, Failure, Layout, Session, hexc, tool_missing, wait_until  # noqa: E402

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


def number_text(n):
    """The program's form of a whole number: a blank before zero and positives."""
    return ("-%d" if n < 0 else " %d") % abs(n)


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


# ----- screenshots against the layout ---------------------------------------

def inflate(rect, d):
    x, y, w, h = rect
    return (x - d, y - d, w + 2 * d, h + 2 * d)


def inside(px, py, rect):
    x, y, w, h = rect
    return x <= px < x + w and y <= py < y + h


class Picture:
    """Checks one screenshot against the layout and the accessible places."""

    # Labels that change by themselves, every second.
    CLOCKS = ("ora", "oraggiornata")

    def __init__(self, window, title):
        self.w = window
        self.s = window.s
        self.k = window.s.scale
        self.title = title
        # The clocks may tick while the screenshot is taken: their places are
        # read before and after it, and the picture must match one of them.
        before = self._clocks()
        self.shot = window.s.screenshot()
        self.clocks = [before, self._clocks()]
        # nothing lies at the client area's bottom-right corner: the window's face
        cx, cy, cw, ch = self.s.client
        self.face = self.shot.pixel(cx + cw - 2, cy + ch - 2)
        self.problems = []

    def _clocks(self):
        found = {}
        for name in self.CLOCKS:
            acc, _ = self.w.find(name)
            if acc is not None:
                found[name] = self.s.extents(acc)
        return found

    def fail(self, text):
        self.problems.append(text)

    def done(self):
        if self.problems:
            raise Failure("screenshot %s:\n    %s" % (self.title, "\n    ".join(self.problems[:40])))

    def colour(self, name):
        c = self.w.layout.rows[name]["background"]
        return self.face if c < 0 else c

    def flat(self, name, rect, colour, skip=(), what="its background"):
        """Every pixel of rect, outside the skip rectangles, is colour."""
        x, y, w, h = rect
        pattern = colour.to_bytes(3, "big")
        bad, first = 0, None
        for j in range(y, y + h):
            # the stretches of this row that no skip rectangle covers
            cuts = sorted((max(sx, x), min(sx + sw, x + w)) for sx, sy, sw, sh in skip
                          if sy <= j < sy + sh and sx < x + w and sx + sw > x)
            start = x
            for a, z in cuts + [(x + w, x + w)]:
                if a > start:
                    row = self.shot.row(start, j, a - start)
                    if row != pattern * (a - start):
                        for i in range(start, a):
                            p = self.shot.pixel(i, j)
                            if p != colour:
                                bad += 1
                                first = first or (i, j, p)
                start = max(start, z)
        if bad:
            self.fail("%s: %d pixels of %s are not %s, the first %s at (%d,%d)"
                      % (name, bad, what, hexc(colour), hexc(first[2]), first[0], first[1]))

    def edges_whole(self, name, rect, band, skip=(), edges=("top", "bottom", "left", "right")):
        """Along each edge, every line of the border band is one colour: the
        border is drawn whole, nothing from below breaks through it (its own
        controls, in skip, may lie over it)."""
        x, y, w, h = rect
        for d in range(band):
            lines = {
                "top": [(i, y + d) for i in range(x + band, x + w - band)],
                "bottom": [(i, y + h - 1 - d) for i in range(x + band, x + w - band)],
                "left": [(x + d, j) for j in range(y + band, y + h - band)],
                "right": [(x + w - 1 - d, j) for j in range(y + band, y + h - band)],
            }
            for edge in edges:
                pts = lines[edge]
                colours = {self.shot.pixel(i, j) for i, j in pts if not any(inside(i, j, r) for r in skip)}
                if len(colours) > 1:
                    self.fail("%s: the %s border line %d has %d colours (%s)"
                              % (name, edge, d, len(colours), " ".join(hexc(c) for c in sorted(colours)[:4])))

    # -- one check for each kind of control

    def label(self, name):
        """Its background, from corner to corner, and no further."""
        if name not in self.CLOCKS:
            return self._label(name, self.s.extents(self.w.get(name)))
        tries = [c[name] for c in self.clocks if name in c]
        if not tries:
            self.fail("%s: not found" % name)
            return {}
        kept = self.problems
        for rect in tries:
            self.problems = []
            counts = self._label(name, rect)
            if not self.problems or rect is tries[-1]:
                kept += self.problems
                self.problems = kept
                return counts

    def _label(self, name, rect):
        x, y, w, h = rect
        bg = self.colour(name)
        for cx, cy in ((x, y), (x + w - 1, y + h - 1)):
            if self.shot.pixel(cx, cy) != bg:
                self.fail("%s: its corner (%d,%d) is %s, not %s"
                          % (name, cx, cy, hexc(self.shot.pixel(cx, cy)), hexc(bg)))
        if bg != self.face:
            for ox, oy in ((x - 1, y), (x, y - 1), (x + w, y + h - 1), (x + w - 1, y + h)):
                if self.shot.pixel(ox, oy) == bg:
                    self.fail("%s: its background reaches beyond it, to (%d,%d)" % (name, ox, oy))
        counts = {}
        for j in range(y, y + h):
            for i in range(x, x + w):
                p = self.shot.pixel(i, j)
                counts[p] = counts.get(p, 0) + 1
        most = max(counts, key=counts.get)
        if most != bg:
            self.fail("%s: mostly %s, not its background %s" % (name, hexc(most), hexc(bg)))
        return counts

    def greyed_label(self, name):
        """Drawn with the platform's greyed text colour, never black."""
        counts = self.label(name)
        bg = self.colour(name)
        ink = [c for c in sorted(counts, key=counts.get, reverse=True) if c != bg]
        if not ink:
            self.fail("%s: no text drawn" % name)
            return
        grey = ink[0]
        r, g, b = grey >> 16, (grey >> 8) & 255, grey & 255
        if not (r == g == b and 0x80 <= r < 0xF0):
            self.fail("%s: its text is %s, not a grey" % (name, hexc(grey)))
        darkest = min(max(c >> 16, (c >> 8) & 255, c & 255) for c in counts)
        if darkest < r - 8:
            self.fail("%s: has pixels darker (%02X) than its greyed text %s" % (name, darkest, hexc(grey)))

    def outline(self, name, rect, edges, skip=()):
        """The control's outermost pixels differ from those just outside it,
        at a free point of each edge: it ends exactly where the layout says."""
        x, y, w, h = rect
        for edge in edges:
            for f in (2, 3, 4, 5, 6):
                t = (w if edge in ("top", "bottom") else h) * (f // 2) // f + (f % 2)
                at, out = {
                    "top": ((x + t, y), (x + t, y - 1)),
                    "bottom": ((x + t, y + h - 1), (x + t, y + h)),
                    "left": ((x, y + t), (x - 1, y + t)),
                    "right": ((x + w - 1, y + t), (x + w, y + t)),
                }[edge]
                if not any(inside(*at, r) or inside(*out, r) for r in skip):
                    break
            if self.shot.pixel(*at) == self.shot.pixel(*out):
                self.fail("%s: its %s edge at %s is the colour just outside it (%s): not there"
                          % (name, edge, at, hexc(self.shot.pixel(*at))))

    def on_face(self, rect, edges):
        """The edges with the client area beyond them (not the client area's
        edge nor the menu bar)."""
        x, y, w, h = rect
        ox, oy = self.s.origin
        cx, cy, cw, ch = self.s.client
        beyond = {"top": y > oy, "left": x > ox, "bottom": y + h < cy + ch, "right": x + w < cx + cw}
        return [e for e in edges if beyond[e]]

    def frame(self, name, children):
        """A frame's flat background around its children and its title,
        inside an etched border of two lines."""
        rect = self.s.screen_rect(name)
        x, y, w, h = rect
        band = 2 * self.k
        title = self.s.text(self.w.get(name)) != ""
        skip = [inflate(self.s.screen_rect(c), self.k) for c in children]
        top = y + band
        edges = ["top", "bottom", "left", "right"]
        if title:  # the caption sits above the first child, breaking the top line
            top = min(self.s.screen_rect(c)[1] for c in children) - self.k
            edges.remove("top")
        self.flat(name, (x + band, top, w - 2 * band, y + h - band - top), self.colour(name), skip)
        self.edges_whole(name, (x, top - band, w, y + h - top + band), band, skip, edges)
        self.outline(name, rect, self.on_face(rect, edges), skip)

    def windowed(self, name, edges=("top", "bottom", "left", "right")):
        """A box or button drawn with its own edge at its place."""
        rect = self.s.screen_rect(name)
        self.outline(name, rect, self.on_face(rect, edges))

    def option(self, name):
        """Its colour all round its round button and caption."""
        acc = self.w.get(name)
        self.flat(name, self.s.screen_rect(name), self.colour(name), [inflate(self.s.extents(acc), 2 * self.k)])

    def text_box(self, name):
        """A box's base is white where no digits are, enabled or not."""
        acc = self.w.get(name)
        if len(self.s.text(acc)) > 3:
            return
        x, y, w, h = self.s.screen_rect(name)
        m = 4 * self.k
        self.flat(name, (x + m, y + m, w // 3, h - 2 * m), 0xFFFFFF, what="its base")

    def arrow(self, name):
        """The arrow pixel for pixel; a transparent pixel shows the face. With
        the focus, a picture may draw a focus ring over its outer pixels."""
        x, y, w, h = self.s.screen_rect(name)
        ring = self.k if "focused" in self.s.states(self.w.get(name)) else 0
        bad = []
        for j in range(h):
            for i in range(w):
                if min(i, j, w - 1 - i, h - 1 - j) < ring:
                    continue
                want = self.w.layout.arrow_colour(i // self.k, j // self.k)
                want = self.face if want is None else want
                got = self.shot.pixel(x + i, y + j)
                if got != want:
                    bad.append((i, j, got, want))
        if bad:
            i, j, got, want = bad[0]
            self.fail("%s: %d pixels differ from the arrow, the first at (%d,%d): %s, not %s"
                      % (name, len(bad), i, j, hexc(got), hexc(want)))

    def button_whole(self, name):
        """A button's face is the same at its left and right ends on every row
        (the gradient runs top to bottom): nothing lies over any part of it."""
        x, y, w, h = self.s.screen_rect(name)
        m = 3 * self.k
        for j in range(y + m, y + h - m):
            left, right = self.shot.pixel(x + m, j), self.shot.pixel(x + w - 1 - m, j)
            if left != right:
                self.fail("%s: row %d is %s at its left end and %s at its right end"
                          % (name, j, hexc(left), hexc(right)))
                return

    def cyan_face(self, name):
        """The exit button's face is drawn in its own colour, cyan: flat or shaded."""
        x, y, w, h = self.s.screen_rect(name)
        m = 4 * self.k
        want = self.colour(name)
        column = [self.shot.pixel(x + m, j) for j in range(y + m, y + h - m)]
        if len(set(column)) == 1:
            if column[0] != want:
                self.fail("%s: a flat face of %s, not %s" % (name, hexc(column[0]), hexc(want)))
            return
        for c in column:
            r, g, b = c >> 16, (c >> 8) & 255, c & 255
            if not (g >= 0xF0 and b >= 0xF0 and r <= g - 0x20):
                self.fail("%s: its face has %s, not a shade of cyan" % (name, hexc(c)))
                return


def check_start_picture(window):
    """The language panel in front of the drill, whole; the right-hand column."""
    p = Picture(window, "at start")
    buttons = ["cmdItaliano", "CmdFrançais", "CmdEnglish", "CmdEspañol"]
    p.frame("Frame3", buttons)
    for b in buttons:
        p.button_whole(b)
        p.windowed(b)
    p.cyan_face("esci")
    p.windowed("esci")
    for name in ("giorno", "ora"):
        p.label(name)
    p.done()


def check_drill_picture(window, title):
    """Every control of the drill as shown after a language (and a range)."""
    p = Picture(window, title)
    rows = window.layout.rows
    showing = {n for n in rows if window.kind(n) in ROLES and window.find(n)[0] is not None}
    for name in sorted(showing):
        kind = window.kind(name)
        if kind == "Label":
            if name == "Label4":
                p.greyed_label(name)
            else:
                p.label(name)
        elif kind == "Frame":
            p.frame(name, [c for c in showing if rows[c]["container"] == name])
        elif kind == "OptionButton":
            p.option(name)
        elif kind == "TextBox":
            p.text_box(name)
            p.windowed(name)
        elif kind == "Picture":
            p.arrow(name)
        elif kind == "CommandButton":
            # the buttons along the bottom overlap their neighbours by a pixel
            p.windowed(name, ("top", "bottom") if name != "esci" else ("top", "bottom", "left", "right"))
    p.cyan_face("esci")
    p.done()
    return showing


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
    # beneath the panel, there for a screen reader
    "Text1": (" ", "-enabled"), "Text2": (" ", "-enabled"), "Text3": (" ", "-enabled"),
    "pulisci": ("", "-enabled"), "controlla": ("", "-enabled"), "esegui": ("", "-enabled"),
    "Azzera": ("", "enabled"), "Picture1(0)": (ANY, "focused"),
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
    clipboard = subprocess.Popen(["xclip", "-selection", "clipboard"], stdin=subprocess.PIPE, env=window.s.env)
    clipboard.communicate(b".5")  # xclip keeps serving the text in the background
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
