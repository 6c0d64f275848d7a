#!/usr/bin/python3
"""The test kit itself: a desktop comes up whole and goes away whole, a
command run on one gets its display and bus and its exit status back, the
clipboard holds what it is given, waits say what they waited for, and the PNG
decoder reads every row filter as ImageMagick does.

  PYTHONPATH=tests /usr/bin/python3 tests/kit/kit_test.py
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from kit import Desktop, Timeout, png, wait_until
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


def write_png(path, width, height, pixels, channels, row_filter):
    """A PNG file of 8-bit RGB (3) or RGBA (4) pixels, every row with the given filter (0-4)."""
    stride, raw, prev = width * channels, b"", bytes(width * channels)
    for y in range(height):
        line = bytes(v for px in pixels[y * width:(y + 1) * width] for v in px)
        out = bytearray()
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            p = a + b - c
            paeth = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
            out.append((line[i] - (0, a, b, (a + b) // 2, paeth)[row_filter]) & 255)
        raw += bytes([row_filter]) + bytes(out)
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2,
                                                                        0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class PngTest(unittest.TestCase):
    def test_reads_rgb_and_rgba_with_every_row_filter_as_imagemagick_does(self):
        work = tempfile.mkdtemp(prefix="kit-png-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        rng = random.Random(5)
        w, h = 13, 7
        pictures = {channels: [tuple(rng.randrange(256) for _ in range(channels)) for _ in range(w * h)]
                    for channels in (3, 4)}
        for channels, pixels in pictures.items():
            for row_filter in range(5):  # none, sub, up, average, Paeth
                with self.subTest(channels=channels, filter=row_filter):
                    path = os.path.join(work, f"{channels}-{row_filter}.png")
                    write_png(path, w, h, pixels, channels, row_filter)
                    magick = subprocess.run(["convert", path, "-depth", "8", "rgba:-" if channels == 4 else "rgb:-"],
                                            check=True, capture_output=True).stdout
                    self.assertEqual(magick, bytes(v for px in pixels for v in px))  # the file is what it says
                    width, height, rows = png.decode(path, channels=channels)
                    self.assertEqual((width, height, png.size(path)), (w, h, (w, h)))
                    self.assertEqual([px for row in rows for px in row], pixels)
        # RGB read as RGBA: opaque.
        self.assertEqual(png.decode(os.path.join(work, "3-4.png"))[2][0][0], pictures[3][0] + (255,))


if __name__ == "__main__":
    unittest.main(verbosity=2)
