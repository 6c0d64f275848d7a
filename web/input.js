// The web view of the drill: the counterpart of app/. This file maps the
// browser's events onto the window's vocabulary (a press with its count and
// button, a key with its modifiers, typed and committed text, a paste) and,
// after each input, has the page show the controls whose revision moved
// (draw.js) and speak what the window says (platform.js). Every rule about
// the window (what a press or a key means, which label names a box, what the
// edit menu offers, what is said) is the window's, through WebWindow in
// bindings.cpp.
"use strict";
(function () {
  const platform = window.sottrazionePlatform;
  const unsupported = document.getElementById("unsupported");
  const client = document.getElementById("client");
  const menubar = document.getElementById("menubar");
  // What the page did before the module started: its place on the screen,
  // full screen, and the inputs it kept for the window (early.js).
  const early = window.sottrazioneEarly;
  // What the window asks of the page (forms::Request) and the mouse's buttons
  // (forms::MouseButton), by name; its keys are read by early.chord().
  const REQUEST = early.vocabulary.Request;
  const BUTTON = early.vocabulary.MouseButton;
  function unsupportedBrowser() {
    early.release(false);
    client.hidden = true;
    menubar.hidden = true;
    unsupported.hidden = false;
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    unsupportedBrowser();
    return;
  }

  let core = null;        // the window (WebWindow)
  let drawing = null;     // its elements (drawWindow)
  let rows = [];          // layout of each control, by index
  let elements = [];      // element of each control, or null
  let shown = [];         // revision last shown, by index
  let described = null;   // the boxes' descriptions (platform.describer)
  let syncing = false;    // the page itself is moving the focus or the caret
  let clockHeld = false;  // tests drive the clock through the hook
  let ended = false;
  let said = "";          // what the last input made appear, for screen readers
  let focusShown = -1;    // the window's focus as the page last showed it
  let pending = Promise.resolve(); // the clipboard read for the edit menu's Paste
  let menuKeyDown = false; // the last key was the keyboard's menu key (see "contextmenu")
  let pasted = null;      // { text } of a paste the browser has still to insert (see "paste")

  // ---- Showing the window's state ---------------------------------------------

  function showControl(i) {
    const st = core.state(i);
    if (rows[i].kind === "Timer") runTimer(st.interval);
    else drawing.show(i, st);
  }

  function sync() {
    if (ended) return;
    syncing = true;
    try {
      const f = core.focus();
      // For screen readers: each number box is described by its subtraction
      // before the focus reaches it.
      described.update(f, (i) => core.description(i));
      platform.showLanguage(core.language());
      if (f !== focusShown) platform.closeMenu(); // an edit menu goes with the focus
      focusShown = f;
      // The menu bar's entry with the focus holds the page's focus, and is
      // the one entry in the tab sequence (a roving tabindex).
      for (const m of drawing.menu) {
        const tabIndex = m.index === f ? 0 : -1;
        if (m.element.tabIndex !== tabIndex) m.element.tabIndex = tabIndex; // (a tick changes no attribute)
      }
      const entry = drawing.menu.find((m) => m.index === f);
      platform.moveFocus(entry ? entry.element : f >= 0 ? elements[f] : null, client, (shows) => {
        for (let i = 0; i < rows.length; i++) {
          const rev = core.redrawRevision(i);
          if (rev !== shown[i] && shows(elements[i])) {
            shown[i] = rev;
            showControl(i);
          }
        }
      });
      if (drawing.hasUnmeasured()) drawing.measureOptions();
    } finally {
      syncing = false;
    }
    if (core.unloaded()) end();
  }

  // One input: the window acts, then the page shows what moved and the live
  // region says what appeared.
  function input(act) {
    if (ended || !core) return;
    act();
    sync();
    if (ended) return;
    said = core.narration();
    platform.say(said);
  }

  function runTimer(interval) {
    platform.runTimer(clockHeld ? 0 : interval, () => input(() => core.tick()));
  }

  // The program ends: the page leaves full screen and shows that it is over.
  function end() {
    ended = true;
    platform.runTimer(0);
    platform.leaveFullScreen();
    menubar.hidden = true;
    client.hidden = true;
    client.replaceChildren();
    document.getElementById("closed").hidden = false;
  }

  // ---- Input --------------------------------------------------------------------

  function focusedKind() {
    const f = core.focus();
    return f >= 0 ? rows[f].kind : null;
  }

  // The control an event landed on, by index, or -1.
  function controlAt(e) {
    const el = e.target instanceof Element ? e.target.closest(".c") : null;
    return el ? elements.indexOf(el) : -1;
  }

  function wire(i, el) {
    const kind = rows[i].kind;
    // Focus given from outside the window's own moves (an assistive tool):
    // the window decides, the page shows its answer.
    el.addEventListener("focus", () => {
      if (!syncing && core.focus() !== i) input(() => core.focusFromOutside(i));
    });
    if (kind === "TextBox") {
      wireBox(i, el);
    } else if (rows[i].focusable) {
      // A click with the platform's count (0 from an assistive tool: one press).
      el.addEventListener("click", (e) => input(() => core.press(i, e.detail || 1, BUTTON.Left, -1)));
    }
  }

  // A box: the press goes to the window with the place across the text where
  // it lands; the browser places no caret and drags no text of its own.
  function wireBox(i, el) {
    el.addEventListener("mousedown", (e) => {
      e.preventDefault();
      if (e.button !== 0) return; // the window decides what it does; the browser gives no focus
      input(() => core.press(i, e.detail || 1, BUTTON.Left, platform.caretAcross(el, e.clientX)));
    });
    el.addEventListener("beforeinput", (e) => {
      const t = e.inputType;
      if (t === "insertCompositionText") return; // composing: the commit comes with compositionend
      e.preventDefault();
      if (t === "insertText" || t === "insertReplacementText") {
        const text = e.data !== null ? e.data : e.dataTransfer ? e.dataTransfer.getData("text/plain") : "";
        input(() => core.typeText(text));
      } else if (t.startsWith("delete") && t.endsWith("Backward")) {
        input(() => core.type(8));
      } else if (t.startsWith("delete") && t.endsWith("Forward")) {
        input(() => core.deleteForward());
      } else if (t === "insertLineBreak" || t === "insertParagraph") {
        input(() => core.type(13));
      } else if (t === "insertFromPaste" || t === "insertFromPasteAsQuotation") {
        pasteNow(pasted !== null ? pasted.text : e.data !== null ? e.data : e.dataTransfer ? e.dataTransfer.getData("text/plain") : "");
      }
      // Cuts and drops come through their own events; undo does nothing.
    });
    el.addEventListener("compositionend", (e) => {
      const text = e.data || "";
      // The box shows the window's text again once the browser is done with its own.
      setTimeout(() => {
        shown[i] = -1;
        input(() => core.typeText(text));
      }, 0);
    });
  }

  // No press moves the focus by itself: the window decides what a press does
  // (the second press of a double click, a right or a middle press leave the
  // focus where it is). A press anywhere but on a control that can take the
  // focus only leaves the menu bar.
  document.addEventListener("mousedown", (e) => {
    if (!core || ended) return;
    const i = controlAt(e);
    if (i >= 0 && rows[i].kind === "TextBox") return; // the box's own handler decides
    e.preventDefault();
    if (i < 0 || !core.state(i).canFocus) input(() => core.pressElsewhere());
  }, true);

  // The pointer moved with the left button held after a press: the window
  // says which box a drag selects in, and the pointer's place across its
  // text goes there, wherever the pointer is. A move without the button is
  // a release the page did not see (let go outside the window).
  document.addEventListener("mousemove", (e) => {
    if (!core || ended) return;
    const i = core.dragged();
    if (i < 0) return;
    if (!(e.buttons & 1)) core.release();
    else input(() => core.drag(platform.caretAcross(elements[i], e.clientX)));
  }, true);
  document.addEventListener("mouseup", (e) => { if (core && e.button === 0) core.release(); }, true);

  // A text or a file dragged over the page: the window says whether the
  // control under it takes it; the browser neither inserts nor opens it.
  for (const type of ["dragenter", "dragover"])
    document.addEventListener(type, (e) => {
      e.preventDefault();
      const i = core && !ended ? controlAt(e) : -1;
      if (e.dataTransfer) e.dataTransfer.dropEffect = i >= 0 && core.takesDrop(i) ? "copy" : "none";
    }, true);
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    const i = core && !ended ? controlAt(e) : -1;
    if (i >= 0) input(() => core.drop(i, e.dataTransfer ? e.dataTransfer.getData("text/plain") : ""));
  }, true);

  document.addEventListener("keydown", (e) => {
    if (!core || ended || e.isComposing || e.keyCode === 229) return;
    menuKeyDown = e.key === "ContextMenu" || (e.key === "F10" && e.shiftKey);
    const c = early.chord(e);
    let request = REQUEST.None;
    if (c !== null) {
      input(() => { request = core.key(c.key, c.shift, c.ctrl, c.alt, c.altGr, c.letter, c.character); });
    } else if ([...e.key].length === 1) {
      if (focusedKind() === "TextBox") return; // into a box, characters come as beforeinput
      input(() => core.typeText(e.key)); // Space on a button
    } else if (e.key === "F11") {
      return; // the browser's own full screen
    }
    // The clipboard's keys: the browser's copy, cut and paste events follow.
    if (request === REQUEST.Copy || request === REQUEST.Cut || request === REQUEST.Paste) return;
    e.preventDefault(); // nothing else is the browser's: no history, no reload
    if (request === REQUEST.EditMenu) editMenu(core.focus(), null);
    else if (request === REQUEST.Clock) platform.say(core.clock());
  }, true);

  // Space and Enter act on keydown only: a button must not also press itself.
  // Alt let go is the window's (alone, it reaches the menu bar), not the
  // browser's own menu bar's.
  document.addEventListener("keyup", (e) => {
    if (!core) return;
    if (e.key === " " || e.key === "Enter") e.preventDefault();
    const c = e.key === "Alt" && !ended ? early.chord(e) : null;
    if (c !== null) {
      e.preventDefault();
      input(() => core.keyUp(c.key));
    }
  }, true);
  // The keyboard went to another window (Alt+Tab): a held Alt is no longer alone.
  window.addEventListener("blur", () => { if (core && !ended) core.keyboardLost(); });

  // A paste is the browser's, left to happen (assistive tools and audits see
  // a paste the page takes), up to its insertion into a box, which the box
  // cancels (beforeinput: insertFromPaste) to give the window the clipboard's
  // text as it was, before the browser has cut its line breaks: the window's
  // filter judges it. A paste the browser inserts nowhere (the focus on no
  // box, nothing to insert) goes to the window once the browser is done with
  // it; one from a script, with no default, at once.
  function pasteNow(text) {
    pasted = null;
    input(() => core.paste(text));
  }
  document.addEventListener("paste", (e) => {
    if (!core || ended) return;
    const text = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
    if (!e.isTrusted) {
      pasteNow(text);
      return;
    }
    const paste = pasted = { text };
    setTimeout(() => { if (pasted === paste) pasteNow(text); }, 0);
  }, true);

  function copySelection(e, cut) {
    if (!core || ended || focusedKind() !== "TextBox") return;
    e.preventDefault();
    let text = "";
    input(() => { text = cut ? core.cut() : core.copy(); });
    if (text) e.clipboardData.setData("text/plain", text);
  }
  document.addEventListener("copy", (e) => copySelection(e, false), true);
  document.addEventListener("cut", (e) => copySelection(e, true), true);

  // A box's edit menu, as the window offers it and in its words, at once,
  // under the pointer or below the box. The clipboard is read only when Paste
  // is chosen (the browser may ask the user first); refused or empty, it
  // pastes nothing.
  function editMenu(i, at) {
    platform.closeMenu();
    if (i < 0 || rows[i].kind !== "TextBox") return;
    const offers = core.editMenu(i);
    const box = elements[i].getBoundingClientRect();
    platform.showMenu([
      { word: offers.cutWord, enabled: offers.cut, act: () => input(() => platform.clipboard.write(core.cut())) },
      { word: offers.copyWord, enabled: offers.copy, act: () => platform.clipboard.write(core.copyFrom(i)) },
      { word: offers.pasteWord, enabled: offers.paste,
        act: () => { pending = platform.clipboard.read().then((text) => input(() => core.paste(text))); } },
    ], at || { x: box.left + box.width / 2, y: box.bottom });
  }
  // The right button and the middle one: the window decides (the browser's
  // own menu and its paste of the X selection are not the window's).
  // The keyboard's menu key (the Menu key, Shift+F10) is the window's as it
  // goes down; a browser may follow it with a context menu event of its own
  // (Firefox does): until the next press or key, a context menu event is that
  // key's, and no input.
  document.addEventListener("pointerdown", () => { menuKeyDown = false; }, true);
  document.addEventListener("contextmenu", (e) => {
    e.preventDefault();
    if (menuKeyDown) {
      menuKeyDown = false;
      return;
    }
    if (!core || ended) return;
    const i = controlAt(e);
    let request = REQUEST.None;
    if (i >= 0) input(() => { request = core.press(i, 1, BUTTON.Right, -1); });
    if (request === REQUEST.EditMenu) editMenu(i, { x: e.clientX, y: e.clientY });
  }, true);
  // The mouse's back and forward buttons would throw the session away, as the
  // browser's keys for it would: neither is the window's.
  for (const type of ["mousedown", "mouseup", "auxclick"])
    document.addEventListener(type, (e) => {
      if (e.button === 3 || e.button === 4) e.preventDefault();
      if (e.button !== 1) return;
      e.preventDefault();
      if (type !== "mousedown" || !core || ended) return;
      const i = controlAt(e);
      if (i >= 0) input(() => core.press(i, e.detail || 1, BUTTON.Middle, -1));
    }, true);

  // ---- Start ------------------------------------------------------------------

  function start(Module) {
    core = new Module.WebWindow(window.innerWidth, window.innerHeight);
    drawing = drawWindow(document, core, client, menubar);
    rows = drawing.rows;
    elements = drawing.elements;
    shown = rows.map(() => -1);
    elements.forEach((el, i) => el && wire(i, el));
    described = platform.describer(rows.filter((r) => r.kind === "TextBox")
                                        .map((r) => ({ index: r.index, element: elements[r.index], name: r.name })));
    for (const m of drawing.menu) {
      m.element.addEventListener("mousedown", (e) => e.preventDefault()); // the focus stays where the window has it
      m.element.addEventListener("click", () => input(() => core.click(m.index)));
      // Focus given from outside (an assistive tool): the window decides.
      m.element.addEventListener("focus", () => {
        if (!syncing && core.focus() !== m.index) input(() => core.focusFromOutside(m.index));
      });
    }
    menubar.hidden = false;
    client.hidden = false;
    core.start(sync);
    performance.mark("sottrazione-built"); // the window is on the page (bench/web)
    // For tests: the clock held still and ticked on request, and the window's state.
    window.sottrazione = {
      holdClock() { clockHeld = true; runTimer(0); },
      tick() { input(() => core.tick()); },
      states() { return rows.map((r, i) => Object.assign({ name: r.name, kind: r.kind }, core.state(i))); },
      state(name) { const i = rows.findIndex((r) => r.name === name); return i >= 0 ? core.state(i) : null; },
      focus() { const f = core.focus(); return f >= 0 ? rows[f].name : null; },
      said() { return said; },
      settled() { return pending; }, // once a Paste chosen in an edit menu has gone to the window
    };
    early.release(true); // what the child did before now, in order
    document.documentElement.dataset.ready = "true";
  }

  platform.loadModule(start, (error) => {
    unsupportedBrowser();
    console.error(error);
  });
})();
