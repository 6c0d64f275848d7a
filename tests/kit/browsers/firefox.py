"""Firefox (Gecko), headless, driven over WebDriver BiDi through puppeteer-core
(kit/bridge.py and bridge.js), with the part of Selenium's interface the
page's harnesses use."""
from kit import bridge

FIREFOX = bridge.FIREFOX


def missing():
    return bridge.firefox_missing()


def launch(without_webassembly=False):
    """A fresh Firefox, headless, with a profile of its own; optionally one
    whose pages have no WebAssembly, as some locked-down browsers do."""
    driver = bridge.Firefox(1024, 768, prefs={"javascript.options.wasm": False} if without_webassembly else None)
    driver.engine = "firefox"
    return driver


def quit(driver):  # noqa: A001
    driver.quit()
