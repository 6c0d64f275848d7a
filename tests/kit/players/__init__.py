"""Players of the session language (kit/sessions.py), one a view: each
starts its view, plays a session's lines on it with its platform's real
input, and reads back what it shows after each, as the window built
natively prints it (window/state_text.h).

  qt.py          the Qt program's test build on X (kit/hook.py), X input (kit/xdriver.py)
  chromium.py    the page in headless Chromium, the DevTools protocol's input events
  chromium_x.py  the page in Chromium on X, X input as the Qt program has it
  firefox.py     the page in headless Firefox over WebDriver BiDi (kit/bridge.py)

Each has a name, start() (the view afresh: what it shows), play(line,
expect_end) (what it shows after the line; "(unloaded)" once the window is
gone) and close(). A line a player's platform cannot give raises
kit.sessions.Unplayable; a line it does not know, ValueError."""
