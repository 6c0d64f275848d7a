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


class Lines:
    """The lines a program writes to a pipe, each read within a deadline; what
    came after a line waits for the next read."""

    def __init__(self, fd, what):
        self.fd, self.what, self.buffer = fd, what, b""

    def read(self, timeout):
        """The next line, without its newline: Timeout after `timeout` seconds,
        Failure once the program has closed the pipe."""
        import os
        import select
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise Timeout("%s did not answer within %.0f s" % (self.what, timeout))
            chunk = os.read(self.fd, 65536)
            if not chunk:
                raise Failure("%s ended (%r)" % (self.what, self.buffer))
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line.decode()


def read_line(fd, timeout, what):
    """One line read from a file descriptor within `timeout` seconds: what a
    server started here reports at its start."""
    return Lines(fd, what).read(timeout).strip()
