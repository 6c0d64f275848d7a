#!/usr/bin/python3
"""The test kit itself: a desktop comes up whole and goes away whole, a
command run on one gets its display and bus and its exit status back, the
clipboard holds what it is given, and waits say what they waited for.

  PYTHONPATH=tests /usr/bin/python3 tests/kit/kit_test.py
"""
import os
import subprocess
import sys
import unittest

from kit import Desktop, Timeout, wait_until
from kit.procs import alive


class DesktopTest(unittest.TestCase):
    def test_comes_up_whole_and_ends_every_process_it_started(self):
        with Desktop(size=(640, 480), wm="openbox", accessibility=True) as d:
            pids = [p.pid for _, p in d.procs.started]
            info = subprocess.run(["xdpyinfo"], env=d.env, capture_output=True, text=True, check=True).stdout
            self.assertIn("640x480 pixels", info)
            names = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                    "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"],
                                   env=d.env, capture_output=True, text=True, check=True).stdout
            self.assertIn("org.a11y.Bus", names)
            self.assertIn("window id #", d.x.xprop("-root", "_NET_SUPPORTING_WM_CHECK"))
            d.x.own("12\n3")
            self.assertEqual(d.x.selection(), "12\n3")
            self.assertEqual(d.x.screenshot(640, 480).width, 640)
        self.assertEqual([p for p in pids if alive(p)], [])

    def test_two_desktops_at_once_have_displays_of_their_own(self):
        with Desktop() as a, Desktop() as b:
            self.assertNotEqual(a.display, b.display)
            self.assertNotEqual(a.env["DBUS_SESSION_BUS_ADDRESS"], b.env["DBUS_SESSION_BUS_ADDRESS"])

    def test_publish_sets_this_process_s_display_and_gives_the_old_one_back(self):
        before = os.environ.get("DISPLAY")
        with Desktop(publish=True) as d:
            self.assertEqual(os.environ["DISPLAY"], d.display)
        self.assertEqual(os.environ.get("DISPLAY"), before)

    def test_run_gives_the_command_a_desktop_and_its_status_back(self):
        env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        r = subprocess.run([sys.executable, "-m", "kit.run", "--", "sh", "-c",
                            'xdpyinfo >/dev/null && dbus-send --session --print-reply --dest=org.freedesktop.DBus '
                            '/org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null && echo "$KIT_DESKTOP"; exit 3'],
                           env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual((r.returncode, r.stdout), (3, "1\n"), r.stderr)


class WaitTest(unittest.TestCase):
    def test_says_what_it_waited_for_and_the_last_error_it_let_pass(self):
        def probe():
            raise KeyError("not yet")
        with self.assertRaisesRegex(Timeout, "the answer .*not yet"):
            wait_until("the answer", probe, timeout=0.1, retry=KeyError)

    def test_other_errors_end_the_wait(self):
        with self.assertRaises(ZeroDivisionError):
            wait_until("the answer", lambda: 1 / 0, timeout=5, retry=KeyError)


if __name__ == "__main__":
    unittest.main(verbosity=2)
