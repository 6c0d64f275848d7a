"""Polling: every wait in the tests is bounded and says what it waited for."""
import time


class Failure(AssertionError):
    """A test's own failure, with what went wrong."""


class Timeout(Failure):
    """Something waited for did not come in time."""


def wait_until(what, probe, timeout=10.0, interval=0.02, retry=()):
    """Calls probe() until it returns something other than None or False, and
    returns that. An exception of a kind in `retry` counts as "not yet" (an
    answer that is not there yet); any other, and a Failure, ends the wait. After `timeout`
    seconds: Timeout, naming `what` and the last such exception."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = probe()
        except Failure:
            raise
        except retry as e:  # noqa: PERF203
            value, last = None, e
        if value is not None and value is not False:
            return value
        if time.monotonic() > deadline:
            raise Timeout("timed out after %.1f s waiting for %s%s"
                          % (timeout, what, " (last error: %s)" % last if last else ""))
        time.sleep(interval)


def read_line(fd, timeout, what):
    """One line (without its newline) read from a file descriptor within
    `timeout` seconds: what a server started here reports at its start."""
    import os
    import select
    got = b""
    deadline = time.monotonic() + timeout
    while not got.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Timeout("%s did not report within %.0f s" % (what, timeout))
        chunk = os.read(fd, 256)
        if not chunk:
            raise Failure("%s ended before it reported (%r)" % (what, got))
        got += chunk
    return got.decode().strip()
