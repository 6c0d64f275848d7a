"""Processes started by a harness and ended by it: each by its own id, with
the processes it started in turn (read from /proc), never by name."""
import os
import signal
import subprocess
import time


def _children():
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


def descendants(pid):
    kids, out, todo = _children(), [], [pid]
    while todo:
        for c in kids.get(todo.pop(), []):
            out.append(c)
            todo.append(c)
    return out


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            data = f.read().decode("utf-8", "replace")
        return data[data.rfind(")") + 2] != "Z"
    except OSError:
        return False


def terminate(pid, popen=None, grace=3.0):
    """SIGTERM to a process and everything it started, SIGKILL to what is
    left after `grace` seconds."""
    victims = [pid] + descendants(pid)
    for v in victims:
        try:
            os.kill(v, signal.SIGTERM)
        except ProcessLookupError:
            pass
    end = time.monotonic() + grace
    while time.monotonic() < end:
        if popen is not None:
            popen.poll()
        if not any(alive(v) for v in victims):
            break
        time.sleep(0.05)
    for v in victims:
        if alive(v):
            try:
                os.kill(v, signal.SIGKILL)
            except ProcessLookupError:
                pass
    if popen is not None:
        try:
            popen.wait(timeout=2)
        except subprocess.TimeoutExpired:
            pass


class Processes:
    """Processes started in order and ended in the reverse order."""

    def __init__(self):
        self.started = []  # (name, Popen)

    def spawn(self, name, argv, env, **kw):
        kw.setdefault("stdin", subprocess.DEVNULL)
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        p = subprocess.Popen(argv, env=env, start_new_session=True, **kw)
        self.started.append((name, p))
        return p

    def stop(self, proc):
        terminate(proc.pid, proc)
        self.started = [(n, p) for n, p in self.started if p is not proc]

    def stop_all(self):
        for _, p in reversed(self.started):
            terminate(p.pid, p)
        self.started = []
