"""Firefox (Gecko), headless, driven over WebDriver BiDi through puppeteer-core
(kit/bridge.py and bridge.js), with the part of Selenium's interface the
page's harnesses use."""
from kit import bridge

FIREFOX = bridge.FIREFOX


def missing():
    return bridge.firefox_missing()


def launch():
    """A fresh Firefox, headless, with a profile of its own."""
    driver = bridge.Firefox(1024, 768)
    driver.engine = "firefox"
    return driver


def quit(driver):  # noqa: A001
    driver.quit()
