#!/usr/bin/python3
"""The drill's page in Debian's Chromium, headless, in WebKit (Safari's
engine, the GTK port's MiniBrowser on an Xvfb of the test's own), or in
Firefox, headless, with real input events.

  browser_test.py --site build-web/site --source . --work DIR [--engine chromium|webkit|firefox] [unittest options]

Every scenario is also run on the window built natively from the same
sources (tests/views/sessions.cpp, the tests' session language): after each step the page must show what the
desktop's window holds, caption for caption, byte for byte. Screenshots of
the page in the four languages are left in DIR. WebKit plays every test of
Chromium's but those that need its DevTools protocol, and so does Firefox
(headless, over WebDriver BiDi through puppeteer-core, tests/kit/bridge.py);
without WebKit's driver, or Firefox and puppeteer-core, their run exits with 77
(skipped)."""
import atexit
import os
import unittest
import warnings

from PIL import Image
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.keys import Keys

from kit import Desktop, browsers, skip, wait_until
from kit import page as harness
from kit.browsers import chromium, firefox, webkit

ARGS = None

# Sessions of user's steps, played on the page and on the native window.
SESSIONS = {
    "computer-set exercises in English": [
        "click CmdEnglish", "click computer", "click Option2", "type 21", "click controlla",
        "click Option2", "type 9", "click controlla", "click esegui", "click pulisci",
        "click Option1", "type 3", "click controlla", "click Option3", "type 123", "click controlla",
        "click esegui", "click Azzera", "click computer", "click Option3",
    ],
    "the four languages, from the panel and the menu": [
        "click cmdItaliano", "click computer", "click Option1", "click francais", "click Spagnolo",
        "click English", "click italiano",
    ],
    "child-set numbers in Spanish": [
        "click CmdEspañol", "click sceltamia", "type 5", "click Text2", "type 7", "type 3", "click Text3",
        "type 2", "click controlla", "click pulisci", "click sceltamia", "type 40", "tab", "type 41",
        "type 9", "tab", "type 13", "click controlla", "click esegui",
    ],
    "the clock in French": [
        "click CmdFrançais", "tick 59", "tick 1", "tick 3600", "click computer", "click Option1", "tick 2",
    ],
    "caret keys, selection and the clipboard": [
        "click CmdEnglish", "click sceltamia", "type 1234", "key Home", "key Right", "key Delete", "key End",
        "key Left shift", "key Left shift", "key Backspace", "selectall", "copy", "key Right", "key Left",
        "key Home shift", "cut", "type 7", "click Text2", "type 3", "key Home", "type 0", "selectall", "type 2",
    ],
    "the menu bar by keyboard, a language chosen mid-drill": [
        "click CmdEnglish", "click computer", "click Option2", "type 1", "key F10", "key Right", "type 5",
        "key Left", "key Left", "key End", "key Home", "key Right", "key Return", "click computer", "click Option1",
        "key F10", "key Right", "key Right", "key Return",
    ],
    "committed and pasted text of any kind": [
        "click CmdEnglish", "click sceltamia", "ime 4", "ime x", "ime 7", "paste 3", "paste 1a",
        "click Text2", "ime \u0663", "paste 2", "click Text3", "ime 5", "paste ½", "type 5",
        "click sceltamia", "ime 8", "ime \U0001F600", "ime 6", "paste 1\U0001F600", "ime é",
    ],
    # Line breaks (written as the session language writes them), a huge text, a letter.
    "hostile pastes": [
        "click CmdEnglish", "click sceltamia", "paste 6\\r\\n5", "click Text2", "paste \\n3\\n", "click Text3",
        "paste " + "7" * 20000, "selectall", "paste 4\\n\\n", "paste x", "paste 1\\t2", "click Text1", "selectall",
        "paste " + "8" * 3000 + "\\n" + "9" * 3000,
    ],
}


class Browser(unittest.TestCase):
    start_browser = staticmethod(chromium.launch)
    # The tests an engine's class does not run, each reported as skipped with its reason.
    not_here = {}

    def setUp(self):
        why = self.not_here.get(self._testMethodName)
        if why:
            self.skipTest(why)

    @classmethod
    def setUpClass(cls):
        cls.site = harness.Site(ARGS.site)
        cls.native = harness.NativeWindow(ARGS.source, os.path.join(ARGS.work, "native"))
        cls.driver = cls.start_browser()

    @classmethod
    def tearDownClass(cls):
        browsers.quit(cls.driver)
        cls.site.stop()

    def page(self, **kw):
        p = harness.Page(self.driver, self.site.url, **kw)
        p.keep_errors()
        return p

    def full_screen(self):
        return self.driver.execute_script("return document.fullscreenElement !== null")

    def play(self, page, steps):
        """Plays the steps on the page and the native window; both must show the same after each
        key (what is spoken is what the last input made appear). A step this browser's driver
        cannot give is left out of the session, on the page and on the window alike, and
        reported as skipped with the reason."""
        steps = [one for step in steps for one in ([f"type {ch}" for ch in step[5:]] if step.startswith("type ") else [step])]
        for step in steps:
            why = self.unplayable(step)
            if why:
                with self.subTest(left_out=step):
                    self.skipTest(why)
        steps = [step for step in steps if not self.unplayable(step)]
        expected = self.native.run(steps)
        for i, step in enumerate(steps):
            page.step(step, number=i)
            shown, wrong = page.read()
            self.assertEqual(wrong, [], f"the page does not show the window's state after {step!r}")
            self.assertEqual(shown, expected[i], f"the page and the desktop differ after step {i}: {step!r}")
        self.assertEqual(page.errors(), [])

    def unplayable(self, step):
        """Why this browser's driver cannot give the step, or None."""
        return None

    def test_start_screen_shows_the_panel_in_front_and_hides_the_drill(self):
        p = self.page()
        self.assertEqual(p.read()[1], [])
        for name in ("Frame3", "cmdItaliano", "CmdFrançais", "CmdEnglish", "CmdEspañol", "esci"):
            self.assertTrue(p.element(name).is_displayed(), name)
        for name in ("Frame2", "Frame1", "Label5", "messGiusto", "domande", "errori", "oraggiornata"):
            self.assertFalse(p.element(name).is_displayed(), name)
        # The panel covers the number boxes and the arrows: a point on them is the panel's.
        for name in ("Text1", "Text3", "Picture1(0)"):
            on_top = self.driver.execute_script(
                "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                "return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2).closest('.c').id",
                "c-" + name)
            self.assertEqual(on_top, "c-Frame3", name)
        # A title's blanks are collapsed by every browser.
        self.assertEqual(self.driver.title, "Progetto Selvanto 'Cirimbo' SOTTRAZIONE")
        self.assertEqual([m.text for m in self.driver.find_elements("css selector", "#menubar [role=menuitem]")],
                         ["Italiano", "English", "Francais", "Español"])

    def test_sessions_show_what_the_desktop_shows(self):
        for name, steps in SESSIONS.items():
            with self.subTest(name):
                self.play(self.page(), steps)

    def test_menu_bar_by_keyboard_is_a_menubar_whose_focused_item_has_the_focus(self):
        """F10, then the arrows: the page's focus on the window's entry, the one menuitem of the
        horizontal menubar in the tab sequence; F10 before any language too; Enter chooses."""
        p = self.page()
        d = self.driver
        bar = ("const m = [...document.querySelectorAll('#menubar [role=menuitem]')];"
               "return [document.getElementById('menubar').getAttribute('aria-orientation'),"
               " document.activeElement.id, m.filter((e) => e.tabIndex === 0).map((e) => e.id)]")
        p.step("key F10")
        wait_until("the first entry focused", lambda: d.execute_script(bar) == ["horizontal", "m-italiano", ["m-italiano"]])
        p.step("key Right")
        wait_until("the next entry focused", lambda: d.execute_script(bar)[1:] == ["m-English", ["m-English"]])
        p.step("key Return")
        wait_until("English chosen", lambda: p.caption("esegui") == "Execute")
        self.assertEqual(d.execute_script(bar)[2], [])
        self.assertNotEqual(d.execute_script("return document.activeElement.getAttribute('role')"), "menuitem")
        self.assertEqual(p.errors(), [])

    def test_copy_and_cut_put_the_window_s_selection_on_the_clipboard(self):
        p = self.page()
        for step in ("click CmdEnglish", "click sceltamia", "type 4", "type 7", "key Left shift", "copy"):
            p.step(step)
        self.assertEqual((p.clipboard(), p.text("Text1")), ("7", "47"))
        for step in ("selectall", "cut"):
            p.step(step)
        self.assertEqual(p.clipboard(), "47")

    # What became of each paste and of each insertion that followed it, seen
    # once the page's own listeners are done with them.
    WATCH_PASTES = """
window.pastes = [];
window.addEventListener('paste', (e) => pastes.push(['paste', e.defaultPrevented]));
window.addEventListener('beforeinput', (e) => pastes.push([e.inputType, e.defaultPrevented]));"""

    def test_a_paste_is_the_browser_s_own_and_the_window_judges_its_text(self):
        """No box cancels a paste, as an audit tries it on each box and as the
        browser does it: only its insertion is the window's, whose filter judges
        the clipboard's text as it was (line breaks and all)."""
        p = self.page()
        self.driver.execute_script(self.WATCH_PASTES)
        self.play(p, ["click CmdEnglish", "click sceltamia", "paste 6\\r\\n5", "paste x", "click Text2",
                      "paste \\n3\\n"])
        seen = self.driver.execute_script("return pastes")
        self.assertEqual([e for e in seen if e[0] == "paste"], [["paste", False]] * 3, seen)
        self.assertEqual([e for e in seen if e[0] != "paste"], [["insertFromPaste", True]] * 3,
                         "the browser inserted a paste of its own, or no insertion came")
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('input.c')].filter((b) =>"
            " !b.dispatchEvent(new ClipboardEvent('paste', {cancelable: true}))).map((b) => b.id)"), [],
            "a box cancels a paste")

    def child_mode_typed(self, digits):
        """A page in English, child mode, the digits typed into Text1, which has the focus."""
        p = self.page()
        for step in ["click CmdEnglish", "click sceltamia"] + [f"type {d}" for d in digits]:
            p.step(step)
        return p

    EDIT_MENU = "return [...document.querySelectorAll('.editmenu')].map((m) => [...m.querySelectorAll('button')]" \
                ".map((b) => [b.textContent, !b.disabled]))"

    def test_edit_menu_shows_at_once_and_reads_the_clipboard_only_for_paste(self):
        p = self.child_mode_typed("4")
        d = self.driver
        pastes = d.engine != "webkit"  # (Safari shows a paste button of its own; its driver cannot press it)
        if pastes:
            p.grant_clipboard()
            d.execute_async_script("navigator.clipboard.writeText('7').then(arguments[0])")
        d.execute_script(
            "window.reads = 0; const read = navigator.clipboard.readText.bind(navigator.clipboard);"
            "navigator.clipboard.readText = () => { reads++; return read(); };")
        p.press_at(*p.centre(p.element("Text1")), button=2)
        # At once, in the window's words and language, Paste offered for a clipboard not read.
        self.assertEqual(d.execute_script(self.EDIT_MENU), [[["Cut", False], ["Copy", False], ["Paste", True]]])
        self.assertEqual(d.execute_script("return reads"), 0)
        if pastes:
            p.press_at(*d.execute_script("const r = document.querySelectorAll('.editmenu button')[2].getBoundingClientRect();"
                                         " return [Math.floor(r.x + r.width / 2), Math.floor(r.y + r.height / 2)]"))
            wait_until("the paste", lambda: p.state("Text1")["text"] == "47")
            self.assertEqual(d.execute_script("return reads"), 1)
            self.assertEqual(d.execute_script(self.EDIT_MENU), [])
        self.assertEqual(p.errors(), [])

    def test_one_key_opens_one_edit_menu_which_the_next_key_or_the_focus_closes(self):
        p = self.child_mode_typed("4")
        d = self.driver
        d.execute_script(  # every menu the page opens, counted
            "window.opened = 0; new MutationObserver((records) => { for (const r of records) for (const n of r.addedNodes)"
            " if (n.classList && n.classList.contains('editmenu')) opened++; }).observe(document.body, {childList: true, subtree: true})")
        p.chord(Keys.SHIFT, Keys.F10)
        # Firefox follows the key with a context menu event of its own: it opens nothing more.
        d.execute_script("document.activeElement.dispatchEvent(new MouseEvent('contextmenu',"
                         " {bubbles: true, cancelable: true, button: 0}))")
        wait_until("the edit menu", lambda: d.execute_script("return opened") >= 1)
        self.assertEqual((d.execute_script("return opened"), len(d.execute_script(self.EDIT_MENU))), (1, 1))
        # Escape may be the browser's, to leave full screen: the menu goes as full screen ends.
        p.keys(Keys.ESCAPE)
        wait_until("the menu closed by Escape", lambda: self.edit_menus() == 0)
        p.press_at(*p.centre(p.element("Text1")), button=2)
        self.assertEqual(self.edit_menus(), 1)
        d.execute_script("document.getElementById('c-Text2').focus()")  # the focus moved by an assistive tool
        self.assertEqual(p.state("Text1")["text"], "4")
        wait_until("the menu closed with the focus", lambda: self.edit_menus() == 0)
        self.assertEqual(p.errors(), [])

    def test_keys_as_the_window_judges_them_altgr_and_the_clipboards_keys(self):
        p = self.child_mode_typed("123")
        d = self.driver
        p.step("selectall")
        key = ("const key = (init) => document.activeElement.dispatchEvent(new KeyboardEvent('keydown',"
               " Object.assign({bubbles: true, cancelable: true}, init)));")
        # Control with Alt takes no shortcut: no Backspace, paste, cut, copy or select-all.
        d.execute_script(key + "for (const k of 'hvxca') key({key: k, code: 'Key' + k.toUpperCase(), ctrlKey: true, altKey: true});")
        self.assertEqual((p.state("Text1")["text"], p.state("Text1")["anchor"], p.state("Text1")["caret"]), ("123", 0, 3))
        # AltGr types its character: as Linux reports it, and as Windows does (with Control and Alt).
        # (WebKit's events made by a script carry no AltGr.)
        if d.execute_script("return new KeyboardEvent('keydown', {modifierAltGraph: true}).getModifierState('AltGraph')"):
            d.execute_script(key + "key({key: '7', code: 'Digit7', modifierAltGraph: true});"
                             "key({key: '8', code: 'Digit8', ctrlKey: true, altKey: true, modifierAltGraph: true});")
            self.assertEqual(p.state("Text1")["text"], "78")
        # The keys let through for the browser's copy, cut and paste before the window has loaded.
        got = d.execute_script(
            "return arguments[0].map((init) => sottrazioneEarly.clipboardKey(new KeyboardEvent('keydown', init)))",
            [{"key": "Insert", "code": "Insert", "ctrlKey": True},
             {"key": "Insert", "code": "Insert", "ctrlKey": True, "shiftKey": True},
             {"key": "Insert", "code": "Insert", "shiftKey": True},
             {"key": "Delete", "code": "Delete", "shiftKey": True},
             {"key": "c", "code": "KeyC", "ctrlKey": True},
             {"key": "V", "code": "KeyV", "ctrlKey": True, "shiftKey": True},
             {"key": "v", "code": "KeyV", "ctrlKey": True, "altKey": True},
             {"key": "v", "code": "KeyV", "ctrlKey": True, "altKey": True, "modifierAltGraph": True},
             {"key": "a", "code": "KeyA", "ctrlKey": True}])
        self.assertEqual(got, [True, False, True, True, True, True, False, False, False])
        self.assertEqual(p.errors(), [])

    def test_a_drop_is_refused_and_a_box_without_the_focus_shows_its_caret(self):
        p = self.child_mode_typed("12")
        d = self.driver
        got = d.execute_script("""
            const el = document.getElementById('c-Text1'), r = el.getBoundingClientRect();
            const data = new DataTransfer();
            data.setData('text/plain', '99');
            const at = {bubbles: true, cancelable: true, clientX: r.x + r.width / 2, clientY: r.y + r.height / 2, dataTransfer: data};
            const over = new DragEvent('dragover', at), drop = new DragEvent('drop', at);
            el.dispatchEvent(over);
            el.dispatchEvent(drop);
            return [over.defaultPrevented, over.dataTransfer.dropEffect, drop.defaultPrevented];""")
        self.assertEqual(got, [True, "none", True])
        self.assertEqual(p.state("Text1")["text"], "12")
        p.step("selectall")
        p.step("tab")
        self.assertNotEqual(d.execute_script("return sottrazione.focus()"), "Text1")
        st = p.state("Text1")
        self.assertEqual((st["anchor"], st["caret"], st["shownAnchor"], st["shownCaret"]), (0, 2, 2, 2))
        el = p.element("Text1")
        self.assertEqual((el.get_property("selectionStart"), el.get_property("selectionEnd")), (2, 2))
        d.execute_script("document.getElementById('c-Text1').focus()")  # back, from an assistive tool
        self.assertEqual((el.get_property("selectionStart"), el.get_property("selectionEnd")), (0, 2))
        self.assertEqual(p.errors(), [])

    def test_roles_and_boxes_as_the_window_s_rows_say(self):
        p = self.page()
        d = self.driver
        self.assertEqual([p.element(f).get_attribute("role") for f in ("Frame1", "Frame2", "Frame3")],
                         ["radiogroup", "radiogroup", "group"])
        for box in ("Text1", "Text2", "Text3"):
            self.assertEqual(p.element(box).get_attribute("inputmode"), "numeric")
            self.assertEqual(d.execute_script("return getComputedStyle(arguments[0]).textAlign", p.element(box)), "right")

    def test_language_from_the_panel_then_another_from_the_menu(self):
        p = self.page()
        p.click("cmdItaliano")
        self.assertFalse(p.element("Frame3").is_displayed())
        self.assertEqual((p.element("Frame2").text.splitlines()[0], p.caption("esegui")), ("Scelta", "Esegui"))
        p.click("English")
        self.assertEqual((p.element("Frame2").text.splitlines()[0], p.caption("esegui")), ("Choice", "Execute"))

    def test_computer_exercise_right_then_wrong_then_executed(self):
        p = self.page()
        for name in ("CmdEnglish", "computer", "Option2"):
            p.click(name)
        difference = int(p.text("Text1")) - int(p.text("Text2"))
        p.keys(str(difference)[::-1])  # units digit first
        self.assertEqual(p.text("Text3"), str(difference))
        p.click("controlla")
        self.assertTrue(p.caption("messGiusto").startswith("The operation was right:"))
        self.assertEqual((p.caption("domande"), p.caption("errori")), ("Questions 1", "Mistakes 0"))

        p.click("Option2")
        difference = int(p.text("Text1")) - int(p.text("Text2"))
        p.keys(str(difference + 1)[::-1])
        p.click("controlla")
        self.assertEqual(p.caption("messaggio"), "That's not right, try again or click Execute")
        self.assertEqual((p.caption("domande"), p.caption("errori")), ("Questions 2", "Mistakes 1"))
        p.click("esegui")
        self.assertEqual(p.caption("messaggio").split(), ["The", "result", "is:", str(difference)])

    def test_child_exercise_refuses_a_second_number_not_smaller(self):
        p = self.page()
        for name in ("CmdEnglish", "sceltamia"):
            p.click(name)
        p.keys("5")
        p.click("Text2")
        p.keys("7")
        self.assertEqual((p.text("Text2"), p.caption("secondoaddendo")), ("", "Write the second number"))
        p.keys("5")
        self.assertEqual(p.text("Text2"), "")
        p.keys("3")
        self.assertEqual((p.text("Text2"), p.caption("risultato")), ("3", "Write the result"))

    def test_clock_ticks_redraw_only_what_they_change(self):
        p = self.page()
        p.click("CmdEnglish")
        p.tick(61)
        self.assertEqual(p.read()[0], self.native.run(["click CmdEnglish", "tick 61"])[-1])
        changed = self.driver.execute_script("""
            const touched = new Set();
            const watch = new MutationObserver((list) => {
              for (const m of list) touched.add((m.target.nodeType === 1 ? m.target : m.target.parentElement).closest('.c, #menubar').id);
            });
            watch.observe(document.body, {subtree: true, childList: true, attributes: true, characterData: true});
            sottrazione.tick();
            const seen = [...watch.takeRecords()];
            watch.disconnect();
            for (const m of seen) touched.add((m.target.nodeType === 1 ? m.target : m.target.parentElement).closest('.c, #menubar').id);
            return [...touched].sort();""")
        # The time of day moves only when its second has moved since the last tick.
        self.assertIn(changed, (["c-oraggiornata"], ["c-ora", "c-oraggiornata"]))

    def test_accessibility_tree_names_every_control(self):
        p = self.page()
        by_backend = {}

        def ax(element_id):
            doc = self.driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})
            node = self.driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": doc["root"]["nodeId"],
                                                                      "selector": "#" + element_id.replace("(", "\\(").replace(")", "\\)")})
            backend = self.driver.execute_cdp_cmd("DOM.describeNode", {"nodeId": node["nodeId"]})["node"]["backendNodeId"]
            n = by_backend.get(backend)
            return (n["role"]["value"], n.get("name", {}).get("value", "")) if n else None

        def names_as_the_window_gives_them():
            # Every control shown has the window's name, never blank; a box its prompt's words
            # while the prompt says any.
            tree = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
            by_backend.clear()
            by_backend.update({n.get("backendDOMNodeId"): n for n in tree if not n.get("ignored")})
            states = {s["name"]: s for s in self.driver.execute_script("return sottrazione.states()")}
            prompts = {"Text1": "primoaddendo", "Text2": "secondoaddendo", "Text3": "risultato"}
            roles = {"CommandButton": "button", "OptionButton": "radio", "Picture": "image", "TextBox": "textbox"}
            checked = 0
            for name, s in states.items():
                if s["kind"] not in roles or not p.element(name).is_displayed():
                    continue
                want = s["accessibleName"]
                with self.subTest(name):
                    self.assertEqual(ax("c-" + name), (roles[s["kind"]], want))
                    self.assertNotEqual(want.strip(), "")
                    if name in prompts and states[prompts[name]]["caption"].strip():
                        self.assertEqual(want, states[prompts[name]]["caption"].strip())
                    checked += 1
            self.assertGreaterEqual(checked, 13)
            # A disabled label is told as disabled, as it is drawn.
            for name, s in states.items():
                if s["kind"] == "Label":
                    self.assertEqual(p.element(name).get_attribute("aria-disabled"), None if s["enabled"] else "true")

        # Before a language: blank captions and prompts, named in Italian.
        names_as_the_window_gives_them()
        self.assertEqual(ax("c-Azzera"), ("button", "Azzera"))
        self.assertEqual(ax("c-Text1"), ("textbox", "Primo numero"))
        for name in ("CmdEnglish", "sceltamia"):
            p.click(name)
        names_as_the_window_gives_them()
        self.assertEqual(ax("c-Text1"), ("textbox", "Write the first number"))
        self.assertEqual(ax("c-Text3"), ("textbox", "Difference"))
        self.assertEqual(ax("c-Frame2"), ("radiogroup", "Choice"))
        for menu in ("italiano", "English", "francais", "Spagnolo"):
            self.assertEqual(ax("m-" + menu)[0], "menuitem")
        self.assertEqual(self.driver.find_element("id", "announce").get_attribute("aria-live"), "polite")

        # A computer-set subtraction is spoken as it appears, and describes the answer box; the box
        # that takes the focus with it is described once the focus leaves it (Chromium would report
        # the new description after the focus, and Orca say the subtraction a third time).
        for name in ("computer", "Option2"):
            p.click(name)
        subtraction = f"{p.text('Text1')} \u2212 {p.text('Text2')}"
        self.assertIn(subtraction, self.driver.find_element("id", "announce").get_attribute("textContent"))

        def answer_box_description():
            tree = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
            boxes = [n for n in tree if n.get("role", {}).get("value") == "textbox" and not n.get("ignored")
                     and n.get("name", {}).get("value") == p.caption("risultato").strip()]
            self.assertEqual(len(boxes), 1)
            return boxes[0].get("description", {}).get("value", "")
        self.assertEqual(answer_box_description(), "")
        p.keys(Keys.TAB)
        self.assertEqual(answer_box_description(), subtraction)
        p.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(answer_box_description(), subtraction)  # back in the box, still described

    def test_every_shown_control_has_the_window_s_name(self):
        # Through WebDriver's computed label, in every engine: each control shown has the name the
        # window gives it, never blank, before a language and after one; a disabled label says so.
        p = self.page()
        try:
            p.element("esci").accessible_name
        except (WebDriverException, AttributeError) as e:  # Firefox through puppeteer: none
            self.skipTest("the driver computes no accessible name: %s" % e)

        def names():
            for s in self.driver.execute_script("return sottrazione.states()"):
                el = p.element(s["name"]) if s["kind"] not in ("Timer", "MenuEntry") else None
                if el is None or not el.is_displayed():
                    continue
                with self.subTest(s["name"]):
                    if s["kind"] == "Label":
                        self.assertEqual(el.get_attribute("aria-disabled"), None if s["enabled"] else "true")
                    else:
                        # (a name read from a label's text has its runs of blanks as one)
                        self.assertEqual(" ".join(el.accessible_name.split()), " ".join(s["accessibleName"].split()))
                        if s["needsName"]:
                            self.assertNotEqual(s["accessibleName"].strip(), "")

        names()
        self.assertEqual(p.element("Azzera").accessible_name, "Azzera")
        self.assertEqual(p.element("Text2").accessible_name, "Secondo numero")
        for name in ("CmdFran\u00e7ais", "computer", "Option1"):
            p.click(name)
        names()
        self.assertEqual(" ".join(p.element("Text3").accessible_name.split()), "Ecris le risultat")

    def test_page_language_is_the_chosen_one(self):
        # A screen reader reads the page with the rules of <html lang>, and Chromium offers to
        # translate a page that is not in the browser's language.
        p = self.page()
        lang = lambda: self.driver.execute_script("return document.documentElement.lang")  # noqa: E731
        self.assertEqual(lang(), "it")  # the first screen
        for name, code in (("CmdEspañol", "es"), ("English", "en"), ("francais", "fr"), ("italiano", "it"),
                           ("Spagnolo", "es")):
            p.click(name)
            self.assertEqual(lang(), code, f"after {name}")
            if name == "CmdEspañol":
                # The first click asks for full screen: the window grows with the screen, and the
                # next click must be aimed at where the menu is once it has.
                try:
                    wait_until("full screen", self.full_screen, timeout=2)
                except AssertionError:
                    pass  # a browser that grants none here
                self.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")

    def test_full_screen_on_the_first_press_until_esci_ends_the_session(self):
        p = self.page()
        p.click("CmdEnglish")
        wait_until("full screen", lambda: self.driver.execute_script("return document.fullscreenElement !== null"))
        p.click("esci")
        wait_until("full screen to end", lambda: self.driver.execute_script("return document.fullscreenElement === null"))
        self.assertTrue(self.driver.find_element("id", "closed").is_displayed())
        self.assertFalse(self.driver.find_element("id", "client").is_displayed())
        self.assertIn("Goodbye!", self.driver.find_element("id", "closed").text)

    def edit_menus(self):
        """How many edit menus the page shows, once what the last input set going is done."""
        return self.driver.execute_async_script(
            "const done = arguments[0];"
            "setTimeout(() => requestAnimationFrame(() => setTimeout(() =>"
            " done(document.querySelectorAll('.editmenu').length), 0)), 0)")

    def test_one_edit_menu_at_most_and_the_next_key_closes_it(self):
        """A right press on a box, or the keyboard's menu key (Shift+F10), opens one edit menu, never
        two (Firefox follows the key with a context menu event of its own); the next key closes it,
        whichever it is, Escape included (which a browser may keep to leave full screen), and so
        does a press elsewhere; all along the page shows what the window holds."""
        def right_press():
            x, y = p.centre(p.element("Text1"))
            p.press_at(x, y, button=2)

        openers = {"a right press": right_press, "Shift+F10": lambda: p.chord(Keys.SHIFT, Keys.F10)}
        closers = {"a digit": lambda: p.keys("7"), "Tab": lambda: p.keys(Keys.TAB),
                   "Escape": lambda: p.keys(Keys.ESCAPE), "a press elsewhere": lambda: p.click("English")}
        for opener, open_menu in openers.items():
            for closer, close_menu in closers.items():
                with self.subTest(f"{opener}, then {closer}"):
                    p = self.page()
                    for step in ("click CmdEnglish", "click sceltamia", "type 2", "type 5"):
                        p.step(step)
                    open_menu()
                    self.assertEqual(self.edit_menus(), 1)
                    self.assertEqual(p.read()[1], [])
                    close_menu()
                    self.assertEqual(self.edit_menus(), 0)
                    self.assertEqual(p.read()[1], [])
                    self.assertEqual(p.errors(), [])

    def test_screenshots_in_the_four_languages(self):
        for button, file in (("cmdItaliano", "italiano"), ("CmdFrançais", "francais"),
                             ("CmdEnglish", "english"), ("CmdEspañol", "espanol")):
            p = self.page()
            for name in (button, "computer", "Option2"):
                p.click(name)
            p.keys("1")
            prefix = "" if self.driver.engine == "chromium" else self.driver.engine + "-"
            path = os.path.join(ARGS.work, f"{prefix}page-{file}.png")
            self.assertTrue(self.driver.save_screenshot(path))
            with Image.open(path) as picture:
                width, height = picture.size
            self.assertGreaterEqual((width, height), (800, 505 + 22))  # the whole window and the menu bar

    def test_fonts_asked_for_at_once_are_those_of_the_first_screen(self):
        """The faces the first screen's text is drawn in are asked for with the page; the
        others come once it is drawn, before any control shows text in them."""
        self.page()
        used, preloaded, faces = self.driver.execute_script(r"""
            const key = (family, weight, style) => [family.split(",")[0].trim().replace(/^["']|["']$/g, ""),
                                                    String(weight === "bold" ? 700 : weight === "normal" ? 400 : weight), style].join("|");
            const used = new Set();
            for (const el of document.querySelectorAll("#client *, #menubar *")) {
              const text = el.tagName === "INPUT" ? el.value
                         : [...el.childNodes].filter((n) => n.nodeType === 3).map((n) => n.data).join("");
              if (text.trim() === "" || el.getClientRects().length === 0) continue;
              const cs = getComputedStyle(el);
              used.add(key(cs.fontFamily, cs.fontWeight, cs.fontStyle));
            }
            const bySource = new Map();
            for (const sheet of document.styleSheets)
              for (const rule of sheet.cssRules)
                if (rule instanceof CSSFontFaceRule) {
                  const url = new URL(rule.style.getPropertyValue("src").match(/url\(["']?([^"')]+)/)[1], location.href).href;
                  bySource.set(url, key(rule.style.getPropertyValue("font-family"), rule.style.getPropertyValue("font-weight"),
                                        rule.style.getPropertyValue("font-style")));
                }
            const preloaded = [...document.querySelectorAll("link[rel=preload][as=font]")].map((l) => bySource.get(l.href));
            return [[...used].sort(), preloaded.sort(), bySource.size];""")
        self.assertEqual(preloaded, used)
        self.assertLess(len(preloaded), faces)  # the start panel's faces only: here, regular and bold
        wait_until("every face to be loaded", lambda: self.driver.execute_script(
            "return [...document.fonts].every((f) => f.status === 'loaded')"))

    def test_first_press_is_applied_as_full_screen_begins(self):
        """Full screen is asked for on the first press; the press itself must still count."""
        p = self.page()
        self.assertFalse(self.full_screen())
        self.first_press(p, "CmdEnglish")
        wait_until("full screen", self.full_screen)
        self.assertEqual((p.state("Frame3")["visible"], p.caption("controlla")), (False, "Check"))
        self.assertEqual(p.errors(), [])

    def first_press(self, page, name):
        page.click(name)

    def test_first_touch_tap_is_applied_as_full_screen_begins(self):
        """A tablet's first tap (touch emulated): full screen begins, and the tap counts."""
        p = self.page()
        cdp = self.driver.execute_cdp_cmd
        cdp("Emulation.setDeviceMetricsOverride", {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": True})
        cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        try:
            x, y = p.centre(p.element("CmdEnglish"))
            cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
            cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            wait_until("full screen", self.full_screen)
            self.assertEqual((p.state("Frame3")["visible"], p.caption("controlla")), (False, "Check"))
        finally:
            cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})
            cdp("Emulation.clearDeviceMetricsOverride", {})

    def test_manifest_offers_the_icons_for_a_home_screen(self):
        self.page()
        answer = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(answer["errors"], [])
        manifest = answer["manifest"]  # as Chromium read it
        self.assertEqual((manifest["name"], manifest["display"]), ("Sottrazione", "kFullscreen"))
        self.assertEqual([(i["sizes"], i["url"].rsplit("/", 2)[-2:]) for i in manifest["icons"]],
                         [("192x192", ["icons", "icon-192.png"]), ("512x512", ["icons", "icon-512.png"])])

    def test_icons_are_the_window_icon_scaled_by_whole_pixels(self):
        def rgba(size):
            with Image.open(os.path.join(ARGS.site, "icons", f"icon-{size}.png")) as picture:
                self.assertEqual(picture.size, (size, size))
                return picture.convert("RGBA")

        icon = rgba(32)
        small = icon.load()
        self.assertGreater(len(set(icon.getdata())), 3)
        for size in (192, 512):
            scaled, f = rgba(size), size // 32
            big = scaled.load()
            self.assertTrue(all(big[x, y] == small[x // f, y // f] for y in range(size) for x in range(size)))


class WithoutDevTools:
    """Every test of Chromium's but those that need its DevTools protocol (or no browser at all)."""
    not_here = {
        "test_accessibility_tree_names_every_control": "needs Chromium's DevTools protocol (its accessibility tree)",
        "test_manifest_offers_the_icons_for_a_home_screen": "needs Chromium's DevTools protocol (the manifest as read)",
        "test_icons_are_the_window_icon_scaled_by_whole_pixels": "reads the site's files, not a page: run with Chromium",
    }


class WebKit(WithoutDevTools, Browser):
    """The page in WebKit, as Safari on an iPad shows it."""
    start_browser = staticmethod(webkit.launch)
    # After a right press through WebKit's driver, a later test's typed keys do
    # not all reach the page (seen with the sessions' commits, after any of
    # these three; not yet understood): the edit menu is played in a
    # MiniBrowser of its own (WebKitEditMenu), after every other test.
    EDIT_MENU_TESTS = ("test_one_edit_menu_at_most_and_the_next_key_closes_it",
                       "test_edit_menu_shows_at_once_and_reads_the_clipboard_only_for_paste",
                       "test_one_key_opens_one_edit_menu_which_the_next_key_or_the_focus_closes")
    not_here = dict(WithoutDevTools.not_here,
                    test_first_touch_tap_is_applied_as_full_screen_begins="needs Chromium's DevTools protocol "
                                                                          "(touch emulation)",
                    **dict.fromkeys(EDIT_MENU_TESTS, "played in a MiniBrowser of its own after every other test "
                                                     "(WebKitEditMenu)"))

    def first_press(self, page, name):
        """A real press of the X pointer, held as a child holds it: WebKit takes its toolbar
        away as it goes full screen, and the page moves under a pointer that stays still."""
        d = self.driver
        x, y = page.centre(page.element(name))
        d.execute_script("window.screenOffset = null; addEventListener('pointermove', (e) => {"
                         " screenOffset = [e.screenX - e.clientX, e.screenY - e.clientY]; }, {once: true})")
        d.x.move(x, y + 1)  # the page is somewhere below the browser's toolbar
        d.x.move(x, y)
        wait_until("the pointer over the page", lambda: d.execute_script("return screenOffset !== null"))
        dx, dy = d.execute_script("return screenOffset")
        d.x.move(x + dx, y + dy)
        d.x.down()
        try:  # held until the page is in full screen, or for a second
            wait_until("full screen", self.full_screen, timeout=1)
        except AssertionError:
            pass
        d.x.up()


class WebKitEditMenu(WebKit):
    """The edit menu in WebKit, in a MiniBrowser of its own: only the tests of WebKit.EDIT_MENU_TESTS."""
    not_here = {name: WebKit.not_here.get(name, "played in WebKit's first MiniBrowser (WebKit)")
                for name in dir(Browser) if name.startswith("test_") and name not in WebKit.EDIT_MENU_TESTS}


class Firefox(WithoutDevTools, Browser):
    """The page in Firefox (Gecko), headless, over WebDriver BiDi."""
    start_browser = staticmethod(firefox.launch)

    def unplayable(self, step):
        if step.startswith("ime ") and any(ord(c) > 0xFFFF for c in step):
            return ("WebDriver BiDi has no input method: a commit is typed, and Firefox types a character"
                    " beyond the 16-bit range as its two UTF-16 halves, one key each")
        return None

    def test_first_touch_tap_is_applied_as_full_screen_begins(self):
        """A tablet's first tap, a touch pointer's press and release: full screen begins, and the tap counts."""
        p = self.page()
        x, y = p.centre(p.element("CmdEnglish"))
        self.driver.perform(("touch", [{"type": "pointerMove", "x": x, "y": y}, {"type": "pointerDown", "button": 0},
                                       {"type": "pointerUp", "button": 0}]))
        wait_until("full screen", self.full_screen)
        self.assertEqual((p.state("Frame3")["visible"], p.caption("controlla")), (False, "Check"))
        self.assertEqual(p.errors(), [])


class BrowserAlone(unittest.TestCase):
    """Scenarios that need a browser or a server of their own."""
    start_browser = staticmethod(chromium.launch)

    def test_page_without_webassembly_says_so_in_four_languages(self):
        site = harness.Site(ARGS.site)
        driver = self.start_browser(without_webassembly=True)
        try:
            driver.get(site.url)
            notice = driver.find_element("id", "unsupported")
            wait_until("the notice", notice.is_displayed)
            self.assertEqual([p.get_attribute("lang") for p in notice.find_elements("tag name", "p")], ["it", "fr", "en", "es"])
            self.assertIn("WebAssembly", notice.text)
            self.assertFalse(driver.find_element("id", "client").is_displayed())
        finally:
            browsers.quit(driver)
            site.stop()

    def test_works_with_no_network_once_loaded(self):
        site = harness.Site(ARGS.site)
        driver = self.start_browser()
        try:
            harness.Page(driver, site.url)
            wait_until("the service worker", lambda: driver.execute_script(
                "return !!(navigator.serviceWorker.controller) || "
                "(navigator.serviceWorker.ready.then(() => null), false)") or driver.execute_script(
                "return navigator.serviceWorker.getRegistration().then(r => !!(r && r.active && r.active.state === 'activated'))"),
                timeout=20)
            site.stop()
            page = harness.Page(driver, site.url)
            page.click("CmdEnglish")
            self.assertEqual(page.caption("controlla"), "Check")
        finally:
            browsers.quit(driver)


class FirefoxAlone(BrowserAlone):
    """The same in Firefox (WebAssembly turned off by its preference)."""
    start_browser = staticmethod(firefox.launch)


if __name__ == "__main__":
    ARGS = harness.arguments()
    # Selenium 4.8 warns of its own WebKitGTK driver's arguments.
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="selenium")
    if ARGS.engine == "webkit":
        missing = webkit.missing()
        if missing:
            skip(f"browser tests in WebKit: {missing}")
        # On a desktop of its own: an X display and a session bus (MiniBrowser and what it starts end with it).
        atexit.register(Desktop(publish=True).start().stop)
        del Browser, BrowserAlone, Firefox, FirefoxAlone  # only WebKit's tests are collected
    elif ARGS.engine == "firefox":
        missing = firefox.missing()
        if missing:
            skip(f"browser tests in Firefox: {missing}")
        del Browser, BrowserAlone, WebKit, WebKitEditMenu  # only Firefox's tests are collected
    else:
        del WebKit, WebKitEditMenu, Firefox, FirefoxAlone
    harness.run_tests()
