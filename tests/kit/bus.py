"""The session bus and the accessibility bus of a test's own desktop."""
import os
import subprocess

from kit.wait import read_line, wait_until


def start_session_bus(procs, env, timeout=10.0):
    """A dbus-daemon of the test's own; returns its address. The services it
    starts on demand (dconf, the accessibility registry) are its children and
    end with it."""
    r, w = os.pipe()
    try:
        procs.spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                    "--print-address=%d" % w], env, pass_fds=(w,))
        os.close(w)
        w = None
        return read_line(r, timeout, "the session bus")
    finally:
        os.close(r)
        if w is not None:
            os.close(w)


def bus_has(env, name):
    out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                          "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                         env=env, capture_output=True, text=True, timeout=10).stdout
    return "boolean true" in out


def start_accessibility_bus(procs, env, timeout=10.0):
    """The AT-SPI bus launcher, with accessibility on; back once the bus is
    there to be asked for."""
    procs.spawn("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                env)
    wait_until("the accessibility bus to be up", lambda: bus_has(env, "org.a11y.Bus"), timeout=timeout,
               interval=0.05)
