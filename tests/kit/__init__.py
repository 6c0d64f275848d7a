"""What every test harness stands on: processes started and ended by their
own ids, an X display, the session and accessibility buses, a window manager,
X input, polling with a bound, the skipped status; the browsers (browsers/, Firefox
through bridge.py), Orca (orca.py), the drill's page in a browser (page.py),
the session language (sessions.py) and its players, one a view and one a
browser engine (players/), with the X input they give (xdriver.py) and the
client of the Qt program's test hook (hook.py).

The tests put the folder tests/ on Python's path (PYTHONPATH, set by ctest
and the scripts), and a harness imports what it needs:

    from kit import Desktop, wait_until

    with Desktop(wm="openbox", accessibility=True) as d:
        program = d.spawn("program", ["build/app/sottrazione"])
        d.x.key("Tab")

`python3 -m kit.run -- COMMAND` runs a command on a fresh display and bus.
"""
from kit.wait import Failure, Timeout, wait_until  # noqa: F401
from kit.desktop import Desktop, tool_missing  # noqa: F401
from kit.skip import SKIPPED, skip  # noqa: F401
