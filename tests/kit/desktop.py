"""A private desktop for one test: an X display, a session bus, optionally the
accessibility bus and a window manager; every process started here and ended
here, in the reverse order."""
import os
import shutil

from kit.bus import start_accessibility_bus, start_session_bus
from kit.display import start_xvfb
from kit.procs import Processes
from kit.wm import start_openbox
from kit.xinput import X

# What would tie the test's programs to the desktop the test itself runs in.
FOREIGN = ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "SESSION_MANAGER",
           "XAUTHORITY", "SPEECHD_ADDRESS")


def tool_missing(tools):
    """The programs of `tools` that are not installed."""
    return [t for t in tools if shutil.which(t) is None]


class Desktop:
    """size: the screen; wm: None or "openbox"; accessibility: the AT-SPI bus;
    xvfb_args: more of Xvfb's options (the keyboard's repeat...); home: a folder
    made the programs' HOME and XDG folders (None: the test's own); env: more
    variables for every program; publish: DISPLAY and the bus's address also
    in this process's environment (for the libraries it uses itself: AT-SPI,
    Selenium's drivers), as they were again once it stops."""

    def __init__(self, size=(1024, 768), wm=None, accessibility=False, xvfb_args=(), home=None, env=None,
                 publish=False):
        self.size = tuple(size)
        self.wm = wm
        self.accessibility = accessibility
        self.xvfb_args = tuple(xvfb_args)
        self.home = home
        self.extra_env = dict(env or {})
        self.publish = publish
        self.procs = Processes()
        self.env = None
        self.display = None
        self.x = None
        self._saved = None

    def start(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def _start(self):
        env = {k: v for k, v in os.environ.items() if k not in FOREIGN}
        if self.home:
            runtime = os.path.join(self.home, "runtime")
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                       XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                       XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        env.update(self.extra_env)
        self.env = env
        self.display = start_xvfb(self.procs, env, self.size, self.xvfb_args)
        env["DISPLAY"] = self.display
        env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(self.procs, env)
        if self.publish:
            self._saved = {k: os.environ.get(k) for k in FOREIGN}
            for k in FOREIGN:
                os.environ.pop(k, None)
            os.environ.update(DISPLAY=env["DISPLAY"], DBUS_SESSION_BUS_ADDRESS=env["DBUS_SESSION_BUS_ADDRESS"])
        self.x = X(env)
        if self.accessibility:
            start_accessibility_bus(self.procs, env)
        if self.wm == "openbox":
            start_openbox(self.procs, env, self.x)
        elif self.wm:
            raise ValueError("no window manager %r in the kit" % self.wm)

    def spawn(self, name, argv, env=None, **kw):
        """A program on this desktop (env: variables added to the desktop's), ended with it."""
        return self.procs.spawn(name, argv, dict(self.env, **(env or {})), **kw)

    def stop_program(self, proc):
        self.procs.stop(proc)

    def stop(self):
        if self.x is not None:
            self.x.forget()
        self.procs.stop_all()
        if self._saved is not None:
            for k, v in self._saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v
            self._saved = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False
