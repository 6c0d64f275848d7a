"""Players of the session language (kit/sessions.py), one a view and one a
browser engine for the page, each speaking the language's full form.

  qt.py          the Qt program's test build on X (kit/hook.py), X input (kit/xdriver.py)
  chromium.py    the page in Chromium, the DevTools protocol's input events
  chromium_x.py  the page in Chromium on X, X input as the Qt program has it
  firefox.py     the page in Firefox over WebDriver BiDi (kit/bridge.py)
  webkit.py      the page in WebKit's MiniBrowser, WebDriver actions and the X clipboard

A page module's PAGE is the page's input in that engine, over a driver
already showing it: give(line) gives a line, settle() waits for the page's
own work after it (kit/page.py's Page plays the tests' steps through it).
The views' comparison's players (QtPlayer, ChromiumPlayer,
ChromiumOnXPlayer, FirefoxPlayer) each have a name, start() (the view
afresh: what it shows), play(line, expect_end) (what it shows after the
line; "(unloaded)" once the window is gone) and close(). A line a platform
cannot give raises kit.sessions.Unplayable; a line that is none of the
language's, ValueError."""
