#!/usr/bin/python3
"""Drive a program under a real screen reader (Orca) and read what it speaks.

Everything runs privately: an Xvfb on a free display, a session bus of its
own (dbus-run-session), the AT-SPI bus launcher, a speech-dispatcher on a
private socket, and Orca with a private settings folder and a debug file.
What Orca says is read back from the debug file's "SPEECH OUTPUT:" lines.

    with OrcaSession(lang="it_IT.UTF-8") as s:
        s.start_program(["./build/app"])
        s.wait_for_speech(r"frame|cornice")
        s.send_keys("Tab")
        print(s.spoken_since_last())

Every process is started here and ended here by its PID (and the PIDs of
its descendants, read from /proc); nothing is looked up by name.
Needs (Debian 12): orca speech-dispatcher espeak-ng xvfb xauth xdotool
at-spi2-core dbus dbus-x11 (openbox only with window_manager=True).
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SPEECH_RE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\{.*\}|\[.*\]|\s.*|)$", re.M)
READY_MARK = "ORCA: Starting ATSPI registry."   # language-independent

ORCA_LINE_BUFFERED = r"""
import builtins, runpy, sys
_open = builtins.open
_log = sys.argv[sys.argv.index("--debug-file") + 1]
def _line_buffered_open(file, mode="r", buffering=-1, *a, **k):
    if file == _log and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *a, **k)
builtins.open = _line_buffered_open
sys.argv = sys.argv[1:]
runpy.run_path(sys.argv[0], run_name="__main__")
"""


class HarnessError(RuntimeError):
    pass


def _children_map():
    kids = {}
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % d, "rb") as f:
                data = f.read().decode("utf-8", "replace")
            ppid = int(data[data.rfind(")") + 2:].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        kids.setdefault(ppid, []).append(int(d))
    return kids


def _descendants(pid):
    kids = _children_map()
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        for c in kids.get(p, []):
            out.append(c)
            todo.append(c)
    return out


def _alive(pid):
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            data = f.read().decode("utf-8", "replace")
        return data[data.rfind(")") + 2] != "Z"
    except OSError:
        return False


def _free_display(start=90):
    for n in range(start, start + 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    raise HarnessError("no free X display")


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
        self._procs = []          # (name, Popen) in start order
        self._extra_pids = []     # pids known only by number (dbus child)
        self._offset = 0          # read position in the debug file
        self.program = None
        self.env = None
        self.display = None
        self.timings = {}

    # ------------------------------------------------------------ start-up
    def _log(self, *a):
        if self.verbose:
            print("[harness %.2f]" % (time.monotonic() - self._t0), *a, file=sys.stderr)

    def _spawn(self, name, argv, env=None, **kw):
        out = open(os.path.join(self.dir, name + ".log"), "wb")
        p = subprocess.Popen(argv, env=env or self.env, stdout=kw.pop("stdout", out),
                             stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                             start_new_session=True, **kw)
        self._procs.append((name, p))
        self._log("started", name, p.pid)
        return p

    @staticmethod
    def _poll(pred, timeout, step=0.05, what="condition"):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            v = pred()
            if v:
                return v
            time.sleep(step)
        raise HarnessError("timed out waiting for " + what)

    def start(self):
        self._t0 = time.monotonic()
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def _start(self):
        base = dict(os.environ)
        for k in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                  "SPEECHD_ADDRESS", "SESSION_MANAGER", "XAUTHORITY"):
            base.pop(k, None)
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        home = os.path.join(self.dir, "home")
        os.makedirs(home, exist_ok=True)
        base.update({
            "XDG_RUNTIME_DIR": runtime,
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "NO_AT_BRIDGE": "0",
        })
        if self.lang:
            base.update({"LANG": self.lang, "LANGUAGE": self.lang.split(".")[0],
                         "LC_ALL": self.lang})
        else:
            base.update({"LANG": "C.UTF-8", "LANGUAGE": "en", "LC_ALL": "C.UTF-8"})
        self.env = base

        # 1. Xvfb on a free display (first free number from :90; two sessions
        #    started in the same instant may race for it).
        n = _free_display()
        self._spawn("xvfb", ["Xvfb", ":%d" % n, "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"])
        self.display = ":%d" % n
        self.env["DISPLAY"] = self.display
        self._poll(lambda: os.path.exists("/tmp/.X11-unix/X%d" % n), 10, what="Xvfb")

        # 2. Private session bus: dbus-run-session around a sleeper whose PID
        #    we know; ending the sleeper makes dbus-run-session end its bus.
        r, w = os.pipe()
        p = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c",
             'echo "$$ $DBUS_SESSION_BUS_ADDRESS" >&%d; exec sleep 100000' % w],
            env=self.env, pass_fds=(w,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(w)
        self._procs.append(("dbus-run-session", p))
        line = b""
        end = time.monotonic() + 10
        while not line.endswith(b"\n") and time.monotonic() < end:
            if not select.select([r], [], [], 0.2)[0]:
                continue
            chunk = os.read(r, 4096)
            if not chunk:
                break
            line += chunk
        os.close(r)
        try:
            sleeper, addr = line.decode().strip().split(" ", 1)
        except ValueError:
            raise HarnessError("dbus-run-session gave no address")
        self._sleeper = int(sleeper)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = addr

        # 3. Accessibility bus.
        self._spawn("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher",
                                            "--launch-immediately", "--a11y=1"])
        self._poll(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0,
            10, step=0.1, what="AT-SPI bus")
        subprocess.run(["gsettings", "set", "org.gnome.desktop.a11y.applications",
                        "screen-reader-enabled", "true"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        if self.window_manager:
            self._spawn("openbox", ["openbox"])
            time.sleep(0.5)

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
        self._poll(lambda: os.path.exists(sock), 10, what="speech-dispatcher socket")

        # 5. Orca with private settings; braille off (BrlAPI stalls otherwise).
        prefs = os.path.join(self.dir, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        if self.orca_settings:
            # user-settings.conf is JSON in Orca 43; see write_orca_settings().
            with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
                f.write(self.orca_settings)
        t = time.monotonic()
        # Orca opens the debug file with default (8 KiB block) buffering, so
        # the last lines would stay unwritten until more output comes: run
        # /usr/bin/orca with open() patched to line-buffer that one file.
        self._spawn("orca", ["/usr/bin/python3", "-c", ORCA_LINE_BUFFERED, "/usr/bin/orca",
                             "-u", prefs, "--debug-file", self.debug_file, "-d", "braille"])
        self._poll(lambda: READY_MARK in self._read_all(), 60, step=0.1, what="Orca start")
        # let "Screen reader on." be spoken and logged
        self._poll(lambda: SPEECH_RE.search(self._read_all()), 10, step=0.1,
                   what="Orca's first speech")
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
        self._terminate(proc.pid, proc)
        self._procs = [(n, p) for n, p in self._procs if p is not proc]
        if proc is self.program:
            self.program = None

    # ------------------------------------------------------------ input
    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def send_keys(self, *keys, delay_ms=60):
        """xdotool key names: "Tab", "Return", "space", "shift+Tab", "4"."""
        self.xdotool("key", "--delay", delay_ms, *keys)

    def type(self, text, delay_ms=60):
        self.xdotool("type", "--delay", delay_ms, "--", text)

    def focus_window(self, name_regex):
        """Without a window manager: give X focus to the window (windowfocus)."""
        out = self._poll(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", name_regex], env=self.env,
            capture_output=True, text=True).stdout.split(), 15, step=0.1, what="window")
        self.xdotool("windowfocus", "--sync", out[0])
        return out[0]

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
    def _terminate(self, pid, popen=None, grace=3.0):
        victims = [pid] + _descendants(pid)
        for v in victims:
            try:
                os.kill(v, signal.SIGTERM)
            except ProcessLookupError:
                pass
        end = time.monotonic() + grace
        while time.monotonic() < end:
            if popen is not None:
                popen.poll()
            if not any(_alive(v) for v in victims):
                break
            time.sleep(0.05)
        for v in victims:
            if _alive(v):
                try:
                    os.kill(v, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        if popen is not None:
            try:
                popen.wait(timeout=2)
            except subprocess.TimeoutExpired:
                pass

    def close(self):
        # reverse start order; the bus last but one, the X server last
        for name, p in reversed(self._procs):
            if name == "dbus-run-session":
                continue
            if name == "xvfb":
                continue
            self._terminate(p.pid, p)
        for name, p in self._procs:
            if name == "dbus-run-session":
                # end the sleeper: dbus-run-session then stops its dbus-daemon
                kids = _descendants(p.pid)
                if getattr(self, "_sleeper", None):
                    try:
                        os.kill(self._sleeper, signal.SIGTERM)
                    except ProcessLookupError:
                        pass
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    pass
                for k in kids:   # activated services (dconf-service, registryd)
                    if _alive(k):
                        self._terminate(k)
                if p.poll() is None:
                    self._terminate(p.pid, p)
        for name, p in self._procs:
            if name == "xvfb":
                self._terminate(p.pid, p)
        self._procs = []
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
    # Smoke run: python3 orca_session.py PROGRAM [ARGS...]
    with OrcaSession(verbose=True, keep_dir=True) as s:
        print("Orca ready in %.1f s; work dir %s" % (s.timings["orca_start"], s.dir))
        s.start_program(sys.argv[1:])
        s.focus_window(".+")      # not needed with window_manager=True
        time.sleep(2)
        print(s.spoken_since_last())
        s.send_keys("Tab")
        print(s.spoken_since_last())
