"""Firefox (Gecko), headless, driven over WebDriver BiDi through puppeteer-core
(kit/bridge.py and bridge.js), with the part of Selenium's interface the
page's harnesses use; or started alone showing a page in kiosk mode."""
import json
import os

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


# A profile's user.js for a person's Firefox in kiosk mode (kiosk()): nothing in
# front of the page that a screen reader would read between the page's lines:
# no question about the default browser, no welcome or what's-new page, no bar
# about the data it sends, no offer to translate the page, no new tab loaded
# behind it (Orca: "Finished loading New Tab"), no notice as the page goes
# full screen, no update. The page's console goes to Firefox's output.
KIOSK_PREFS = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.dataSubmissionPolicyBypassNotification": True,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.translations.enable": False,
    "browser.newtab.preload": False,
    "browser.newtabpage.enabled": False,
    "full-screen-api.warning.timeout": 0,
    "app.update.disabledForTesting": True,
    "devtools.console.stdout.content": True,
}


def kiosk(url, profile, lang):
    """The command that starts Firefox alone (no WebDriver, not headless)
    showing the page in kiosk mode (full screen, no toolbars), the page's
    language asked for `lang`, with a profile of its own (a folder, made
    here): as a screen reader's user has it. Its accessibility comes on with
    GNOME_ACCESSIBILITY=1 in its environment; its window's class is
    "firefox"."""
    os.makedirs(profile, exist_ok=True)
    with open(os.path.join(profile, "user.js"), "w") as f:
        for name, value in dict(KIOSK_PREFS, **{"intl.accept_languages": lang}).items():
            f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
    return [FIREFOX, "--no-remote", "--profile", profile, "--kiosk", url]
