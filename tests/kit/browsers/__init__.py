"""The browsers the page's tests drive, one module each:

  chromium.py  Debian's Chromium through chromedriver (Selenium), headless or
               on the test's display; also alone, showing the page as an app
  webkit.py    WebKitGTK's MiniBrowser through WebKitWebDriver (Selenium), on
               the test's display
  firefox.py   Firefox, headless, over WebDriver BiDi through puppeteer-core
               (kit/bridge.py: a small Node program behind Selenium's interface);
               also alone, showing the page in kiosk mode

Each module has missing() (what is not installed here, or None), launch(...)
(a fresh browser with an empty profile, as a WebDriver) and quit(driver); the
driver it gives knows its engine (driver.engine). Another browser is one more
module beside these with the same three, and its name in ENGINES."""
import importlib

ENGINES = ("chromium", "webkit", "firefox")


def engine(name):
    """The module of an engine, by its name."""
    if name not in ENGINES:
        raise ValueError("no browser %r in the kit (%s)" % (name, ", ".join(ENGINES)))
    return importlib.import_module("kit.browsers." + name)


def engine_of(driver):
    return driver.engine


def quit(driver):  # noqa: A001
    engine(driver.engine).quit(driver)
