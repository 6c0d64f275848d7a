"""What a person does on an X display, through xdotool and xclip, and what
the screen shows, through ImageMagick's import."""
import subprocess

from kit.wait import Failure, wait_until


class Picture:
    """A screenshot: width x height pixels of 8-bit RGB, row by row."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        """0xRRGGBB."""
        i = (y * self.width + x) * 3
        d = self.data
        return (d[i] << 16) | (d[i + 1] << 8) | d[i + 2]

    def row(self, x, y, n):
        """The bytes of n pixels from (x, y) rightwards."""
        i = (y * self.width + x) * 3
        return self.data[i:i + 3 * n]


class X:
    """Input to one display, and its clipboard and primary selection."""

    def __init__(self, env):
        self.env = env
        self.owners = {}  # selection -> the xclip that holds it

    def run(self, *argv, timeout=30):
        """Runs an X client on this display; its output, or Failure with what it said."""
        r = subprocess.run([str(a) for a in argv], env=self.env, capture_output=True, text=True, timeout=timeout)
        if r.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(str(a) for a in argv), r.stderr.strip()))
        return r.stdout

    def xdotool(self, *args, timeout=30):
        return self.run("xdotool", *args, timeout=timeout)

    def key(self, *keys, delay=12):
        """xdotool's key names: "Tab", "Return", "shift+Tab", "4"."""
        self.xdotool("key", "--delay", delay, *keys)

    def type(self, text, delay=12):
        self.xdotool("type", "--delay", delay, "--", text)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y, "click", button)

    def move(self, x, y):
        """The pointer moved to a point of the screen."""
        self.xdotool("mousemove", x, y)

    def down(self, button=1):
        self.xdotool("mousedown", button)

    def up(self, button=1):
        self.xdotool("mouseup", button)

    def focus(self, window):
        """Gives a window the X focus, as a window manager would (there is none)."""
        self.xdotool("windowfocus", "--sync", window)

    def focused(self):
        """The window with the X input focus, or None."""
        try:
            return self.xdotool("getwindowfocus").strip()
        except Failure:
            return None

    def windows(self, *criteria):
        """The visible windows matching xdotool search's criteria (--pid N, --name RE, --class RE)."""
        r = subprocess.run(["xdotool", "search", "--onlyvisible", *map(str, criteria)], env=self.env,
                           capture_output=True, text=True, timeout=30)
        return r.stdout.split()

    def window(self, *criteria, timeout=15):
        """The first visible window matching the criteria, once there is one."""
        return wait_until("a window (%s)" % " ".join(map(str, criteria)),
                          lambda: (self.windows(*criteria) or [None])[0], timeout=timeout, interval=0.05)

    def xprop(self, *args):
        return subprocess.run(["xprop", *map(str, args)], env=self.env, capture_output=True, text=True,
                              timeout=10).stdout

    # ----- the clipboard and the primary selection ---------------------------------

    def own(self, text, selection="clipboard"):
        """Puts text on the clipboard or the primary selection, held by an xclip
        of the test's own until forget() or the next own() of that selection."""
        self.forget(selection)
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-i"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        self.owners[selection] = owner
        # xclip owns the selection once it has read its input: the server says when.
        wait_until("the %s to take the text" % selection, lambda: self.selection(selection) == text, timeout=5)

    def selection(self, selection="clipboard"):
        """The text the clipboard or the primary selection holds, or None."""
        r = subprocess.run(["xclip", "-o", "-selection", selection], env=self.env, capture_output=True, timeout=10)
        return r.stdout.decode() if r.returncode == 0 else None

    def forget(self, *selections):
        """The selections given (all, without any) let go."""
        for name in selections or list(self.owners):
            owner = self.owners.pop(name, None)
            if owner is not None:
                owner.kill()
                owner.wait()

    # ----- the screen -----------------------------------------------------------------

    def screenshot(self, width, height):
        data = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                              env=self.env, capture_output=True, check=True, timeout=30).stdout
        if len(data) != width * height * 3:
            raise Failure("screenshot of %d bytes, not %dx%d" % (len(data), width, height))
        return Picture(width, height, data)

    def save_screenshot(self, path):
        subprocess.run(["import", "-silent", "-window", "root", path], env=self.env, check=False, timeout=30)
