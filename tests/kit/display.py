"""An X server of the test's own: Xvfb on the display number it picks itself
(-displayfd), so that harnesses started at the same moment never race for one.

Debian's python3-pyvirtualdisplay (2.2) starts Xvfb the same way but waits for
its number without a bound; this waits at most `timeout` seconds."""
import os

from kit.wait import Failure, read_line


def start_xvfb(procs, env, size=(1024, 768), args=(), timeout=15.0):
    """Starts Xvfb (no TCP, kept across its last client) and returns its
    display name, ":N"."""
    r, w = os.pipe()
    try:
        procs.spawn("Xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % tuple(size),
                             "-nolisten", "tcp", "-noreset", *args], env, pass_fds=(w,))
        os.close(w)
        w = None
        number = read_line(r, timeout, "Xvfb")
    finally:
        os.close(r)
        if w is not None:
            os.close(w)
    if not number.isdigit():
        raise Failure("Xvfb did not start (display %r)" % number)
    return ":" + number
