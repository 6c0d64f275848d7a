"""Debian's Chromium, driven through chromedriver and Selenium (the DevTools
protocol within reach), or started alone showing a page as an app."""
import os
import shutil
import tempfile

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FLAGS = [
    "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--window-size=1024,768", "--lang=it",
]


def missing():
    for path in (CHROMIUM, CHROMEDRIVER):
        if not os.access(path, os.X_OK):
            return f"{path} is missing; run scripts/install-deps (chromium, chromium-driver)"
    return None


def launch(headless=True, env=None, extra_flags=(), without_webassembly=False, wait_for_load=True):
    """A fresh Chromium with an empty profile of its own: headless, or on the
    display of `env` (a desktop's environment, e.g. kit.Desktop().env);
    optionally one whose pages have no WebAssembly, as some locked-down
    browsers do, or one whose get() returns at once, without waiting for the
    page to load."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    problem = missing()
    if problem:
        raise SystemExit(f"browser tests: {problem}")
    profile = tempfile.mkdtemp(prefix="sottrazione-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in (["--headless"] if headless else []) + FLAGS + list(extra_flags) + [f"--user-data-dir={profile}"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    if not wait_for_load:
        options.page_load_strategy = "none"
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER, env=env), options=options)
    driver.engine = "chromium"
    driver.profile = profile
    if without_webassembly:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete globalThis.WebAssembly;"})
    return driver


def quit(driver):  # noqa: A001
    driver.quit()
    shutil.rmtree(driver.profile, ignore_errors=True)


def app(url, profile, lang):
    """The command that starts Chromium alone (no WebDriver) showing the page
    as an app at the top left of the screen, in a language, with a profile of
    its own (a folder), its renderer's accessibility on: as a screen reader's
    user has it."""
    argv = [CHROMIUM, "--force-renderer-accessibility", "--no-first-run", "--user-data-dir=" + profile,
            "--lang=" + lang, "--window-position=0,0", "--window-size=1024,768",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--app=" + url]
    if os.geteuid() == 0:
        argv.insert(1, "--no-sandbox")  # Chromium's sandbox refuses root
    return argv
