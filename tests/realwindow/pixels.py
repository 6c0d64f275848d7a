"""Screenshots of the real window checked against its layout and the places
a screen reader finds: each kind of control drawn whole, where it should be,
in its colours."""

from finder import ROLES, inside
from session import Failure, hexc


def inflate(rect, d):
    x, y, w, h = rect
    return (x - d, y - d, w + 2 * d, h + 2 * d)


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
