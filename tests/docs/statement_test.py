#!/usr/bin/python3
"""The accessibility statement (docs/accessibility.md) against the project:
it takes every WCAG 2.1 level A and AA success criterion once, by number,
name and level, in order; and every test it cites as showing a criterion is
a test the build registers (a GoogleTest case, with `qt.` for the Qt view's;
an add_test of a CMakeLists.txt under tests/ or web/, its foreach lists
expanded; `*` standing for any run of characters), and every file it cites
is in the repository.

  statement_test.py SOURCE_DIR
"""
import fnmatch
import itertools
import pathlib
import re
import sys

# WCAG 2.1: every success criterion of levels A and AA, in the standard's order.
CRITERIA = [
    ("1.1.1", "Non-text Content", "A"),
    ("1.2.1", "Audio-only and Video-only (Prerecorded)", "A"),
    ("1.2.2", "Captions (Prerecorded)", "A"),
    ("1.2.3", "Audio Description or Media Alternative (Prerecorded)", "A"),
    ("1.2.4", "Captions (Live)", "AA"),
    ("1.2.5", "Audio Description (Prerecorded)", "AA"),
    ("1.3.1", "Info and Relationships", "A"),
    ("1.3.2", "Meaningful Sequence", "A"),
    ("1.3.3", "Sensory Characteristics", "A"),
    ("1.3.4", "Orientation", "AA"),
    ("1.3.5", "Identify Input Purpose", "AA"),
    ("1.4.1", "Use of Color", "A"),
    ("1.4.2", "Audio Control", "A"),
    ("1.4.3", "Contrast (Minimum)", "AA"),
    ("1.4.4", "Resize Text", "AA"),
    ("1.4.5", "Images of Text", "AA"),
    ("1.4.10", "Reflow", "AA"),
    ("1.4.11", "Non-text Contrast", "AA"),
    ("1.4.12", "Text Spacing", "AA"),
    ("1.4.13", "Content on Hover or Focus", "AA"),
    ("2.1.1", "Keyboard", "A"),
    ("2.1.2", "No Keyboard Trap", "A"),
    ("2.1.4", "Character Key Shortcuts", "A"),
    ("2.2.1", "Timing Adjustable", "A"),
    ("2.2.2", "Pause, Stop, Hide", "A"),
    ("2.3.1", "Three Flashes or Below Threshold", "A"),
    ("2.4.1", "Bypass Blocks", "A"),
    ("2.4.2", "Page Titled", "A"),
    ("2.4.3", "Focus Order", "A"),
    ("2.4.4", "Link Purpose (In Context)", "A"),
    ("2.4.5", "Multiple Ways", "AA"),
    ("2.4.6", "Headings and Labels", "AA"),
    ("2.4.7", "Focus Visible", "AA"),
    ("2.5.1", "Pointer Gestures", "A"),
    ("2.5.2", "Pointer Cancellation", "A"),
    ("2.5.3", "Label in Name", "A"),
    ("2.5.4", "Motion Actuation", "A"),
    ("3.1.1", "Language of Page", "A"),
    ("3.1.2", "Language of Parts", "AA"),
    ("3.2.1", "On Focus", "A"),
    ("3.2.2", "On Input", "A"),
    ("3.2.3", "Consistent Navigation", "AA"),
    ("3.2.4", "Consistent Identification", "AA"),
    ("3.3.1", "Error Identification", "A"),
    ("3.3.2", "Labels or Instructions", "A"),
    ("3.3.3", "Error Suggestion", "AA"),
    ("3.3.4", "Error Prevention (Legal, Financial, Data)", "AA"),
    ("4.1.1", "Parsing", "A"),
    ("4.1.2", "Name, Role, Value", "A"),
    ("4.1.3", "Status Messages", "AA"),
]

# The folders of GoogleTest programs, and the prefix their cases take in ctest.
GTEST_DIRS = {"forms": "", "window": "", "languages": "", "drill": "", "clock": "",
              "robustness": "", "qt": "qt."}


def gtest_names(root):
    names = set()
    for folder, prefix in GTEST_DIRS.items():
        for f in sorted((root / "tests" / folder).glob("*.cpp")):
            for suite, case in re.findall(r"^TEST(?:_F)?\(\s*(\w+)\s*,\s*(\w+)\s*\)", f.read_text(), re.M):
                names.add("%s%s.%s" % (prefix, suite, case))
    return names


def expand(template, bindings):
    """Every name a template can give: each ${var} bound by a foreach or set
    in force takes each of its values."""
    variables = [v for v in dict.fromkeys(re.findall(r"\$\{(\w+)\}", template)) if v in bindings]
    names = set()
    for values in itertools.product(*(bindings[v] for v in variables)):
        name = template
        for v, value in zip(variables, values):
            name = name.replace("${%s}" % v, value)
        names.add(name)
    return names


def add_test_names(root):
    """The names of every add_test in the CMakeLists.txt files of tests/ and web/."""
    step = re.compile(r"(?P<foreach>\bforeach\s*\(\s*(?P<var>\w+)\s+(?P<items>[^)]*)\))"
                      r"|(?P<end>\bendforeach\b)"
                      r"|(?P<set>\bset\s*\(\s*(?P<setvar>\w+)\s+(?P<value>[^\s)]+)\s*\))"
                      r"|(?P<test>\badd_test\s*\(\s*NAME\s+(?P<name>[^\s)]+))")
    names = set()
    files = [f for d in ("tests", "web") for f in (root / d).rglob("CMakeLists.txt") if "node_modules" not in f.parts]
    for f in files:
        bindings, loops = {}, []
        for m in step.finditer(f.read_text()):
            if m["foreach"]:
                items = m["items"].split()
                if items[:2] == ["IN", "LISTS"]:
                    items = [v for var in items[2:] for v in bindings.get(var, [])]
                elif items[:2] == ["IN", "ITEMS"]:
                    items = items[2:]
                loops.append((m["var"], bindings.get(m["var"])))
                bindings[m["var"]] = items
            elif m["end"] and loops:
                var, before = loops.pop()
                if before is None:
                    bindings.pop(var, None)
                else:
                    bindings[var] = before
            elif m["set"]:
                # both branches of an if: the name may be either
                values = expand(m["value"], bindings)
                bindings[m["setvar"]] = sorted(set(bindings.get(m["setvar"], [])) | values) \
                    if loops else sorted(values)
            elif m["test"]:
                names |= expand(m["name"], bindings)
    return names


def main():
    root = pathlib.Path(sys.argv[1])
    text = (root / "docs" / "accessibility.md").read_text()
    problems = []

    rows = re.findall(r"^\| (\d\.\d+\.\d+) ([^|]+?) \| (A+) \|(.*)$", text, re.M)
    listed = [(n, name, level) for n, name, level, _ in rows]
    if listed != CRITERIA:
        have, want = set(listed), set(CRITERIA)
        problems.append("criteria: missing %s; unknown %s; %s"
                        % (sorted(want - have, key=CRITERIA.index) if want - have else "none",
                           sorted(have - want) or "none",
                           "in order" if have != want or listed == CRITERIA else "out of order"))

    tests = gtest_names(root) | add_test_names(root)
    cited = 0
    for number, _, _, rest in rows:
        cells = [c.strip() for c in rest.split("|")]
        if len(cells) < 4:
            problems.append("%s: %d cells after the level, not 3" % (number, len(cells) - 1))
            continue
        for token in re.findall(r"`([^`]+)`", cells[2]):
            cited += 1
            if "/" in token:
                if not (root / token).exists():
                    problems.append("%s cites %s, which is not in the repository" % (number, token))
            elif not fnmatch.filter(tests, token):
                problems.append("%s cites the test %s, which the build does not register" % (number, token))

    if problems:
        print("\n".join("FAIL: " + p for p in problems))
        return 1
    print("statement: %d criteria, %d tests and files cited, each real (%d tests known)"
          % (len(rows), cited, len(tests)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
