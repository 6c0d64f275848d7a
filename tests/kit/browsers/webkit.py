"""WebKit (Safari's engine): WebKitGTK's MiniBrowser under automation, driven
through WebKitWebDriver and Selenium, on the display of this process's
environment (kit.Desktop(publish=True))."""
import os
import shutil
import subprocess

from kit.xinput import X

WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


def missing():
    for path in (WEBKIT_DRIVER, MINIBROWSER, "/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xclip",
                 shutil.which("dbus-daemon") or "dbus-daemon"):
        if not os.access(path, os.X_OK):
            return f"{path} is missing; run scripts/install-deps (webkit2gtk-driver, xvfb, xdotool, xclip, dbus)"
    return None


def launch():
    """A fresh MiniBrowser; driver.x is X input and the clipboard on its display."""
    from selenium import webdriver
    # WebKitGTK puts its web processes in a bubblewrap sandbox; where namespaces are
    # refused (some containers) it could not start a page at all: only our own page
    # on 127.0.0.1 is loaded, so there it goes without.
    if subprocess.run(["bwrap", "--unshare-all", "--ro-bind", "/", "/", "true"], capture_output=True).returncode != 0:
        print("browser tests: bubblewrap cannot make namespaces here; WebKit runs its pages unsandboxed")
        os.environ["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1"
    options = webdriver.WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
    driver.engine = "webkit"
    driver.x = X(dict(os.environ))
    return driver


def quit(driver):  # noqa: A001
    driver.x.forget()
    driver.quit()
