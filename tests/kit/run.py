"""Runs a command on a desktop of its own: a fresh X display and session bus
(and, if asked, the accessibility bus and openbox), all ended after it.

  python3 -m kit.run [--size 1024x768] [--wm openbox] [--accessibility] -- COMMAND [ARGS...]

The command finds DISPLAY and DBUS_SESSION_BUS_ADDRESS set, and KIT_DESKTOP=1;
its exit status is the command's."""
import argparse
import signal
import subprocess
import sys

from kit.desktop import Desktop


def main(argv=None):
    p = argparse.ArgumentParser(prog="python3 -m kit.run")
    p.add_argument("--size", default="1024x768")
    p.add_argument("--wm", choices=("openbox",))
    p.add_argument("--accessibility", action="store_true")
    p.add_argument("command", nargs=argparse.REMAINDER)
    args = p.parse_args(argv)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        p.error("no command")
    size = tuple(int(v) for v in args.size.split("x"))
    # Ended from outside (SIGTERM, Ctrl+C): the command first, then the desktop.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    with Desktop(size=size, wm=args.wm, accessibility=args.accessibility, env={"KIT_DESKTOP": "1"}) as d:
        proc = subprocess.Popen(command, env=d.env)
        try:
            return proc.wait()
        except (KeyboardInterrupt, SystemExit):
            proc.terminate()
            proc.wait()
            raise


if __name__ == "__main__":
    sys.exit(main())
