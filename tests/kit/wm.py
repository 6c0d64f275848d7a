"""A real window manager on the test's display: openbox, with a configuration
of the kit's own (theme, title buttons, the close button's click), not the
user's."""
import os

from kit.wait import wait_until

OPENBOX_RC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox-rc.xml")


def start_openbox(procs, env, x):
    """openbox, back once it manages the screen (before any program maps a window)."""
    procs.spawn("openbox", ["openbox", "--sm-disable", "--config-file", OPENBOX_RC], env)
    wait_until("openbox to manage the screen", lambda: "window id #" in x.xprop("-root", "_NET_SUPPORTING_WM_CHECK"),
               timeout=10, interval=0.05)
