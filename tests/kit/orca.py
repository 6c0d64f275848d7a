"""A program under a real screen reader (Orca), and what Orca speaks.

Everything runs on a private desktop of the kit's (an X display, a session bus
of its own, the accessibility bus, openbox if asked), with a speech-dispatcher
on a private socket and Orca with a private settings folder and a debug file.
What Orca says is read back from the debug file's "SPEECH OUTPUT:" lines.

    with OrcaSession(lang="it_IT.UTF-8") as s:
        s.start_program(["./build/app"])
        s.wait_for_speech(r"frame|cornice")
        s.send_keys("Tab")
        print(s.spoken_since_last())

Needs (Debian 12): orca speech-dispatcher espeak-ng xvfb xdotool at-spi2-core
dbus (openbox only with window_manager=True).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from kit.desktop import Desktop
from kit.wait import Failure, wait_until

SPEECH_RE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\{.*\}|\[.*\]|\s.*|)$", re.M)
READY_MARK = "ORCA: Starting ATSPI registry."   # language-independent

# /usr/bin/orca run with two changes. Its debug file is line-buffered (Orca
# opens it with 8 KiB blocks, so the last lines would stay unwritten until more
# output came). And the other Orcas it refuses to start beside are those on its
# own display: it counts every process named orca of the user, so on a machine
# where other tests run Orca on displays of their own it would not start.
ORCA_WRAPPED = r"""
import builtins, os, runpy, sys
_open = builtins.open
_log = sys.argv[sys.argv.index("--debug-file") + 1]
def _line_buffered_open(file, mode="r", buffering=-1, *a, **k):
    if file == _log and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *a, **k)
builtins.open = _line_buffered_open
sys.argv = sys.argv[1:]
orca = runpy.run_path(sys.argv[0], run_name="orca_launcher")
def _on_this_display(pid):
    try:
        with _open("/proc/%d/environ" % pid, "rb") as f:
            return ("DISPLAY=" + os.environ["DISPLAY"]).encode() in f.read().split(b"\0")
    except OSError:
        return False
_every_orca = orca["otherOrcas"]
orca["main"].__globals__["otherOrcas"] = lambda: [p for p in _every_orca() if _on_this_display(p)]
sys.exit(orca["main"]())
"""


# What the Orca harnesses raise when something does not come.
HarnessError = Failure


class OrcaSession:
    """One private desktop with Orca running.

    lang:            locale for Orca (its messages, role names and voice
                     language), e.g. "it_IT.UTF-8"; None keeps C/English.
    window_manager:  also run openbox (window gets focus from the WM).
    orca_settings:   extra Python text appended to the private
                     user-settings.conf (None: Orca's defaults).
    keep_dir:        keep the work folder (logs) after close().
    """

    def __init__(self, lang=None, window_manager=False, orca_settings=None,
                 keep_dir=False, workdir=None, verbose=False):
        self.lang = lang
        self.window_manager = window_manager
        self.orca_settings = orca_settings
        self.keep_dir = keep_dir
        self.verbose = verbose
        self.dir = workdir or tempfile.mkdtemp(prefix="orca-harness-")
        os.makedirs(self.dir, exist_ok=True)
        self.debug_file = os.path.join(self.dir, "orca-debug.log")
        self._offset = 0          # read position in the debug file
        self.desktop = None
        self.program = None
        self.env = None
        self.display = None
        self.timings = {}

    # ------------------------------------------------------------ start-up
    def _log(self, *a):
        if self.verbose:
            print("[harness %.2f]" % (time.monotonic() - self._t0), *a, file=sys.stderr)

    def _spawn(self, name, argv, env=None):
        """A process of the session, its output in the work folder's NAME.log."""
        with open(os.path.join(self.dir, name + ".log"), "wb") as out:
            p = self.desktop.procs.spawn(name, argv, env or self.env, stdout=out, stderr=subprocess.STDOUT)
        self._log("started", name, p.pid)
        return p

    def start(self):
        self._t0 = time.monotonic()
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def _start(self):
        lang = ({"LANG": self.lang, "LANGUAGE": self.lang.split(".")[0], "LC_ALL": self.lang} if self.lang
                else {"LANG": "C.UTF-8", "LANGUAGE": "en", "LC_ALL": "C.UTF-8"})
        home = os.path.join(self.dir, "home")
        os.makedirs(home, exist_ok=True)
        # 1-3. The desktop: Xvfb, a session bus, the accessibility bus, openbox if asked.
        self.desktop = Desktop(accessibility=True, wm="openbox" if self.window_manager else None, home=home,
                               env=dict(lang, NO_AT_BRIDGE="0")).start()
        self.env = self.desktop.env
        self.display = self.desktop.display
        runtime = self.env["XDG_RUNTIME_DIR"]
        subprocess.run(["gsettings", "set", "org.gnome.desktop.a11y.applications",
                        "screen-reader-enabled", "true"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # 4. speech-dispatcher on a private socket, in the foreground.
        sock = os.path.join(runtime, "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + sock
        #    There is no sound server here: with its default "pulse" output
        #    speech-dispatcher blocks on every SPEAK and Orca blocks with it
        #    (no further events, key presses stall 25 s in the program).  So it
        #    gets a private configuration that plays through ALSA into the
        #    "null" device.
        sdconf = os.path.join(self.dir, "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", sdconf, symlinks=True)
        with open(os.path.join(sdconf, "speechd.conf"), "a") as f:
            f.write('\nAudioOutputMethod "alsa"\n')
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        self._spawn("speech-dispatcher", ["speech-dispatcher", "-s", "-t", "0",
                                          "-C", sdconf,
                                          "-c", "unix_socket", "-S", sock,
                                          "-P", os.path.join(runtime, "speechd.pid")])
        wait_until("the speech-dispatcher socket", lambda: os.path.exists(sock), 10, 0.05)

        # 5. Orca with private settings; braille off (BrlAPI stalls otherwise).
        prefs = os.path.join(self.dir, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        if self.orca_settings:
            # user-settings.conf is JSON in Orca 43; see write_orca_settings().
            with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
                f.write(self.orca_settings)
        t = time.monotonic()
        self._spawn("orca", ["/usr/bin/python3", "-c", ORCA_WRAPPED, "/usr/bin/orca",
                             "-u", prefs, "--debug-file", self.debug_file, "-d", "braille"])
        wait_until("Orca to start", lambda: READY_MARK in self._read_all(), 60, 0.1)
        # let "Screen reader on." be spoken and logged
        wait_until("Orca's first speech", lambda: SPEECH_RE.search(self._read_all()), 10, 0.1)
        self.timings["orca_start"] = time.monotonic() - t
        self.timings["session_start"] = time.monotonic() - self._t0
        self._log("orca ready in %.2fs" % self.timings["orca_start"])
        self._offset = len(self._read_all())

    # ------------------------------------------------------------ program
    def start_program(self, argv, env=None, name="program"):
        e = dict(self.env)
        e["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        e.pop("SPEECHD_ADDRESS", None)
        if env:
            e.update(env)
        self.program = self._spawn(name, argv, env=e)
        return self.program

    def stop_program(self, proc=None):
        proc = proc or self.program
        if proc is None:
            return
        self.desktop.stop_program(proc)
        if proc is self.program:
            self.program = None

    # ------------------------------------------------------------ input
    def xdotool(self, *args):
        self.desktop.x.xdotool(*args)

    def send_keys(self, *keys, delay_ms=60):
        """xdotool key names: "Tab", "Return", "space", "shift+Tab", "4"."""
        self.desktop.x.key(*keys, delay=delay_ms)

    def type(self, text, delay_ms=60):
        self.desktop.x.type(text, delay=delay_ms)

    def focus_window(self, name_regex):
        """Without a window manager: give X focus to the window (windowfocus)."""
        window = self.desktop.x.window("--name", name_regex)
        self.desktop.x.focus(window)
        return window

    # ------------------------------------------------------------ speech
    def _read_all(self):
        try:
            with open(self.debug_file, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def log_since_last(self):
        data = self._read_all()
        new = data[self._offset:]
        self._offset = len(data)
        return new

    def spoken_since_last(self, settle=1.0, timeout=5.0, min_wait=0.3):
        """New SPEECH OUTPUT texts, once the debug file has been quiet for
        `settle` seconds (at most `timeout` seconds in all)."""
        start = time.monotonic()
        time.sleep(min_wait)
        last_size, last_change = -1, time.monotonic()
        while time.monotonic() - start < timeout:
            size = os.path.getsize(self.debug_file) if os.path.exists(self.debug_file) else 0
            if size != last_size:
                last_size, last_change = size, time.monotonic()
            elif time.monotonic() - last_change >= settle:
                break
            time.sleep(0.05)
        return self.parse_speech(self.log_since_last())

    @staticmethod
    def parse_speech(text):
        out = []
        for line in text.splitlines():
            m = SPEECH_RE.search(line)
            if m:
                out.append(m.group(1))
        return out

    def wait_for_speech(self, pattern, timeout=15):
        """Wait until a new SPEECH OUTPUT text matches `pattern` (regex);
        returns every text spoken up to and including it."""
        rx = re.compile(pattern)
        got = []
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for s in self.parse_speech(self.log_since_last()):
                got.append(s)
                if rx.search(s):
                    return got
            time.sleep(0.05)
        raise HarnessError("no speech matching %r; heard %r" % (pattern, got))

    # ------------------------------------------------------------ shutdown
    def close(self):
        if self.desktop is not None:
            self.desktop.stop()
            self.desktop = None
        if not self.keep_dir:
            shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()


def write_orca_settings(**general):
    """Text of a private user-settings.conf (Orca 43 stores JSON) that sets
    entries of the "general" section, e.g. enableEchoByCharacter=True."""
    import json
    return json.dumps({"general": general, "keybindings": {}, "pronunciations": {},
                       "profiles": {"default": {"profile": ["Default", "default"]}}},
                      indent=2)


if __name__ == "__main__":
    # Smoke run: PYTHONPATH=tests python3 -m kit.orca PROGRAM [ARGS...]
    with OrcaSession(verbose=True, keep_dir=True) as s:
        print("Orca ready in %.1f s; work dir %s" % (s.timings["orca_start"], s.dir))
        s.start_program(sys.argv[1:])
        s.focus_window(".+")      # not needed with window_manager=True
        time.sleep(2)
        print(s.spoken_since_last())
        s.send_keys("Tab")
        print(s.spoken_since_last())
