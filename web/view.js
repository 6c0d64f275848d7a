// The web view of the drill: the counterpart of app/. It holds drawing, the
// mapping of the browser's events onto the window's vocabulary (a press with
// its count and button, a key with its modifiers, typed and committed text, a
// paste) and the browser's services (clipboard, timer, full screen, the live
// region for screen readers), and nothing else: every rule about the window
// (what a press or a key means, which label names a box, what the edit menu
// offers, what is said) is the window's, through WebWindow in bindings.cpp.
// One element per control, placed from the window's layout rows; after each
// input the page shows the state of the controls whose revision moved.
"use strict";

// ---- Drawing: the window's elements, and each control's state shown on its
// element. The browser runs it on the page; at build time tools/prerender.js
// runs it under Node on a stand-in of the DOM, so that index.html holds the
// window's first screen before the module has loaded.
function drawWindow(doc, core, client, menubar) {
  const TWIPS = 15; // twips to a CSS pixel
  const px = (twips) => Math.trunc(twips / TWIPS) + "px";
  const css = (rgb) => "#" + rgb.toString(16).padStart(6, "0");
  const labelText = (s) => s.replace(/\r\n?/g, "\n");
  // The layout's family names are the page's own faces (fonts/fonts.css).
  const family = (name) => `"${name}", sans-serif`;
  const size = (points) => Math.round((points * 4) / 3) + "px"; // 96 pixels to the inch
  // A caption is written only when it changes: WebKit drops a click whose
  // press landed on a text that was replaced before the release (a button
  // shown again as it takes the focus).
  const setText = (el, text) => { if (el.textContent !== text) el.textContent = text; };

  const rows = [], elements = [], unmeasured = new Set();
  // The elements already on the page (written there at build time) are taken as they are.
  const adopt = client.querySelector(".c") !== null;

  function makeElement(r) {
    let el;
    switch (r.kind) {
      case "Frame": {
        el = doc.createElement("div");
        el.className = "c frame";
        const border = doc.createElement("div");
        border.className = "border";
        const caption = doc.createElement("span");
        caption.className = "caption";
        caption.id = "caption-" + r.index;
        el.append(border, caption);
        break;
      }
      case "CommandButton":
        el = doc.createElement("button");
        el.type = "button";
        el.className = "c" + (r.background !== null ? " face" : "");
        break;
      case "TextBox":
        el = doc.createElement("input");
        el.type = "text";
        el.className = "c";
        el.setAttribute("autocomplete", "off");
        el.setAttribute("spellcheck", "false");
        el.setAttribute("autocapitalize", "off");
        el.setAttribute("autocorrect", "off");
        // The window's boxes take numbers (their key filter judges every
        // character): a touch device offers its number pad.
        el.setAttribute("inputmode", "numeric");
        break;
      case "OptionButton":
        el = doc.createElement("div");
        el.className = "c option";
        el.setAttribute("role", "radio");
        el.append(doc.createElement("span"));
        break;
      case "Label":
        el = doc.createElement("div");
        el.className = "c label" + (r.autoSize ? " auto" : "");
        break;
      case "Picture":
        // Its picture, written from the window's own pixels at build time
        // (tools/icons.js), drawn as the element's background. Not an <img>:
        // Chromium takes an alt text without letters for no name and has the
        // image read as "Unlabeled image"; an element with the role and name the
        // window gives (img, "←") is read by its name, as the desktop's arrow
        // is ("← image").
        el = doc.createElement("div");
        el.className = "c picture";
        if (r.picture) el.style.backgroundImage = `url("icons/${r.picture}.png")`;
        el.setAttribute("role", r.role);
        el.setAttribute("aria-label", core.state(r.index).accessibleName);
        break;
      default:
        return null; // the timer and the menu entries are not drawn here
    }
    el.id = "c-" + r.name;
    const s = el.style;
    s.left = px(r.left);
    s.top = px(r.top);
    if (!(r.kind === "Label" && r.autoSize)) {
      s.width = px(r.width);
      s.height = px(r.height);
    }
    if (r.background !== null) s.backgroundColor = css(r.background);
    if (r.foreground !== null) s.color = css(r.foreground);
    if (r.family !== null) s.fontFamily = family(r.family);
    s.fontSize = size(r.points);
    s.fontWeight = r.bold ? "700" : "400";
    s.fontStyle = r.italic ? "italic" : "normal";
    if (r.underline) s.textDecoration = "underline";
    if (r.kind !== "Label" && r.kind !== "Frame") el.setAttribute("tabindex", "-1"); // Tab is the window's
    // Stacking: within a container the first row on top, and every label
    // beneath every windowed control.
    const n = core.count();
    s.zIndex = String((r.windowed ? n : 0) + (n - r.index));
    return el;
  }

  const form = core.form();
  doc.title = form.caption;
  if (form.defaultFamily !== null) doc.body.style.fontFamily = family(form.defaultFamily);
  doc.body.style.fontSize = size(form.defaultPoints);
  for (let i = 0; i < core.count(); i++) {
    const r = core.layout(i);
    rows.push(r);
    let el = adopt ? doc.getElementById("c-" + r.name) : null;
    if (!el) {
      el = makeElement(r);
      if (el) (r.container >= 0 ? elements[r.container] : client).append(el);
    }
    elements.push(el);
  }
  if (!adopt) {
    // The client area holds every placed control: the size the page fits to the screen.
    const top = rows.filter((r) => r.container < 0 && r.kind !== "Timer" && r.kind !== "MenuEntry");
    client.style.width = px(Math.max(...top.map((r) => r.left + r.width)));
    client.style.height = px(Math.max(...top.map((r) => r.top + r.height)));
    for (const r of rows) {
      if (r.label >= 0 && elements[r.index] && elements[r.label])
        elements[r.index].setAttribute("aria-labelledby", elements[r.label].id);
      if (r.role === "radiogroup") {
        elements[r.index].setAttribute("role", "radiogroup");
        elements[r.index].setAttribute("aria-labelledby", "caption-" + r.index);
      }
    }
    for (const m of form.menu) {
      const b = doc.createElement("button");
      b.type = "button";
      b.setAttribute("tabindex", "-1");
      b.setAttribute("role", "menuitem");
      b.id = "m-" + m.name;
      b.textContent = m.caption;
      menubar.append(b);
    }
  }
  const menu = form.menu.map((m) => ({ index: m.index, element: doc.getElementById("m-" + m.name) }));

  // An option's caption that is too wide breaks at its blanks when the option
  // is tall enough for two lines, as on the desktop; otherwise it is cut. It
  // is measured once it is on the screen (its frame may still be hidden).
  function showOptionCaption(el, caption) {
    setText(el.firstChild, caption);
    el.classList.remove("wrap");
    unmeasured.add(el);
  }
  function measureOptions() {
    for (const el of unmeasured) {
      if (el.offsetParent === null) continue; // not shown yet
      unmeasured.delete(el);
      const span = el.firstChild;
      const line = parseFloat(getComputedStyle(el).fontSize) * 1.2;
      if (span.scrollWidth > span.clientWidth && el.clientHeight >= 2 * line) el.classList.add("wrap");
    }
  }

  // What control i shows now (st: its state from the window); not the timer.
  function show(i, st) {
    const r = rows[i], el = elements[i];
    if (!el) return;
    el.hidden = !st.visible;
    switch (r.kind) {
      case "Frame":
        setText(el.querySelector(".caption"), st.caption);
        el.querySelector(".border").style.top = st.caption ? "0.6em" : "0";
        el.classList.toggle("disabled", !st.enabled);
        break;
      case "CommandButton":
        setText(el, st.caption);
        el.disabled = !st.enabled;
        break;
      case "OptionButton":
        showOptionCaption(el, st.caption);
        el.setAttribute("aria-checked", String(st.value));
        el.setAttribute("aria-disabled", String(!st.enabled));
        break;
      case "Label":
        setText(el, labelText(st.caption));
        el.classList.toggle("disabled", !st.enabled);
        break;
      case "TextBox":
        el.disabled = !st.enabled;
        if (el.value !== st.text) el.value = st.text;
        el.setSelectionRange(Math.min(st.shownAnchor, st.shownCaret), Math.max(st.shownAnchor, st.shownCaret),
                             st.shownCaret < st.shownAnchor ? "backward" : "forward");
        break;
    }
  }

  return { rows, elements, menu, show, measureOptions, hasUnmeasured: () => unmeasured.size > 0 };
}

if (typeof module === "object" && module.exports) module.exports = { drawWindow };

// ---- The page: input to the window, its state shown after each ----------------
(function () {
  if (typeof window === "undefined") return; // under Node, at build time
  // The window's keys (forms::Key), and what it asks of the page (forms::Request).
  const KEYS = { Tab: 0, ArrowLeft: 1, ArrowRight: 2, Home: 3, End: 4, Backspace: 5, Delete: 6, Insert: 7,
                 Enter: 8, Escape: 9, ContextMenu: 10, F10: 11 };
  const LETTER = 12;
  const REQUEST = { none: 0, copy: 1, cut: 2, paste: 3, editMenu: 4 };

  const unsupported = document.getElementById("unsupported");
  const client = document.getElementById("client");
  const menubar = document.getElementById("menubar");
  // What the page did before the module started: its place on the screen,
  // full screen, and the inputs it kept for the window (early.js).
  const early = window.sottrazioneEarly;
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

  const announcer = document.getElementById("announce");

  let core = null;        // the window (WebWindow)
  let drawing = null;     // its elements (drawWindow)
  let rows = [];          // layout of each control, by index
  let elements = [];      // element of each control, or null
  let shown = [];         // revision last shown, by index
  let syncing = false;    // the page itself is moving the focus or the caret
  let timer = 0;          // the page's interval for the window's timer
  let clockHeld = false;  // tests drive the clock through the hook
  let ended = false;
  let said = "";          // what the last input made appear, for screen readers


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
      for (let i = 0; i < rows.length; i++) {
        const rev = core.revision(i);
        if (rev !== shown[i]) {
          shown[i] = rev;
          showControl(i);
        }
      }
      if (drawing.hasUnmeasured()) drawing.measureOptions();
      describeBoxes();
      showLanguage();
      const f = core.focus();
      const el = f >= 0 ? elements[f] : null;
      if (el && document.activeElement !== el) el.focus({ preventScroll: true });
      else if (!el && client.contains(document.activeElement)) document.activeElement.blur();
    } finally {
      syncing = false;
    }
    if (core.unloaded()) end();
  }

  // For screen readers (the window's narration): after each input, what
  // appeared is put in the live region; each number box is described by its
  // subtraction before the focus reaches it.
  //
  // A line stays in the region until the next one, as the desktop's announcer
  // keeps it: emptied by the next input (a tick of the clock a moment later),
  // it would be gone before Orca has read it (Chromium's events come 0.1-0.3 s
  // late; Orca's log: "Event is from defunct source") and never spoken.
  //
  // Orca 43 drops a live-region text equal to the last one it queued, however
  // long ago, even from another region or after the region was emptied (its
  // log: "Event is believed to be duplicate message"). A line that repeats
  // the last one therefore ends in a no-break space, every other time: the
  // text differs for Orca, which strips the blank before speaking it.
  let lastLine = "";
  function say(text) {
    if (text === "") return;
    const line = document.createElement("p");
    line.textContent = text === lastLine ? text + "\u00a0" : text;
    lastLine = line.textContent;
    announcer.replaceChildren(line);
  }

  // Chromium reports a changed description of the focused control after its
  // focus, even when the description was set first, and Orca speaks both; the
  // live region says the new subtraction as well. So a box is described only
  // while it has not the focus, or when its description has not changed since
  // it took it: the box that takes the focus with a new subtraction is
  // described once the focus leaves it.
  const descriptions = new Map(); // box index -> its description element
  function describeBoxes() {
    const f = core.focus();
    for (const [i, d] of descriptions) {
      const text = core.description(i);
      const box = elements[i];
      if (i === f) {
        if (d.textContent !== text) box.removeAttribute("aria-describedby");
      } else if (box.getAttribute("aria-describedby") !== d.id) {
        box.setAttribute("aria-describedby", d.id);
      }
      if (d.textContent !== text) d.textContent = text;
    }
  }

  // The page's language is the one chosen in the window (it stays the first
  // screen's until one is).
  function showLanguage() {
    const lang = core.language();
    if (lang && document.documentElement.lang !== lang) document.documentElement.lang = lang;
  }

  // One input: the window acts, then the page shows what moved.
  function input(act) {
    if (ended || !core) return;
    act();
    sync();
    if (ended) return;
    said = core.narration();
    say(said);
  }

  function runTimer(interval) {
    clearInterval(timer);
    timer = 0;
    if (interval > 0 && !clockHeld) timer = setInterval(() => input(() => core.tick()), interval);
  }

  // The program ends: the page leaves full screen and shows that it is over.
  function end() {
    ended = true;
    clearInterval(timer);
    // after the request made on the first gesture, if it is still under way
    early.fullScreen.then(() => {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    });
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

  function wire(i, el) {
    const kind = rows[i].kind;
    // Focus given from outside the window's own moves (an assistive tool):
    // the window decides, the page shows its answer.
    el.addEventListener("focus", () => {
      if (!syncing && core.focus() !== i) input(() => core.focusFromOutside(i));
    });
    if (kind === "TextBox") {
      wireBox(i, el);
    } else if (kind !== "Label" && kind !== "Frame") {
      // A click with the platform's count (0 from an assistive tool: one press).
      el.addEventListener("click", (e) => input(() => core.press(i, e.detail || 1, 0, -1)));
    }
  }

  // A box: the press places the caret where it lands across the text, and a
  // drag with the button held selects as far as the pointer goes, as the
  // window decides; the browser places no caret and drags no text of its own.
  let pressedBox = -1;
  function wireBox(i, el) {
    el.addEventListener("mousedown", (e) => {
      e.preventDefault();
      if (e.button !== 0) return; // the window decides what it does; the browser gives no focus
      input(() => core.press(i, e.detail || 1, 0, caretAcross(el, e.clientX)));
      pressedBox = core.focus() === i ? i : -1;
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
      }
      // Pastes and cuts come through their own events; drops and undo do nothing.
    });
    el.addEventListener("compositionend", (e) => {
      const text = e.data || "";
      // The box shows the window's text again once the browser is done with its own.
      setTimeout(() => {
        shown[i] = -1;
        input(() => core.typeText(text));
      }, 0);
    });
    el.addEventListener("drop", (e) => e.preventDefault());
  }

  // No press moves the focus by itself: the window decides what a press does
  // (the second press of a double click, a right or a middle press leave the
  // focus where it is). A press anywhere but on a control that can take the
  // focus is no input at all.
  document.addEventListener("mousedown", (e) => {
    if (!core || ended) return;
    const el = e.target instanceof Element ? e.target.closest(".c") : null;
    const i = el ? elements.indexOf(el) : -1;
    if (i >= 0 && rows[i].kind === "TextBox") return; // the box's own handler decides
    e.preventDefault();
    if (i < 0 || !core.state(i).canFocus) input(() => {}); // a press the window does not take: it makes nothing appear
  }, true);

  document.addEventListener("mousemove", (e) => {
    if (pressedBox < 0 || !(e.buttons & 1)) return;
    const i = pressedBox;
    if (core.focus() === i) input(() => core.moveCaretUnits(caretAcross(elements[i], e.clientX), true));
  }, true);
  document.addEventListener("mouseup", () => { pressedBox = -1; }, true);

  // The UTF-16 position in a box's text nearest to a point across it.
  const measure = document.createElement("canvas").getContext("2d");
  function caretAcross(el, x) {
    const r = el.getBoundingClientRect(), cs = getComputedStyle(el);
    const scale = el.offsetWidth ? r.width / el.offsetWidth : 1;
    measure.font = cs.font;
    const text = el.value;
    // The text is set against the right edge of the box's content.
    const right = r.right - (parseFloat(cs.paddingRight) + parseFloat(cs.borderRightWidth)) * scale;
    let best = 0, bestDistance = Infinity;
    for (let k = 0; k <= text.length; k++) {
      const distance = Math.abs(right - measure.measureText(text.slice(k)).width * scale - x);
      if (distance < bestDistance) { best = k; bestDistance = distance; }
    }
    return best;
  }

  document.addEventListener("keydown", (e) => {
    if (!core || ended || e.isComposing || e.keyCode === 229) return;
    const ctrl = e.ctrlKey || e.metaKey;
    const key = e.key;
    if (key === "F2") { // the clock, spoken on request
      e.preventDefault();
      say(core.clock());
      return;
    }
    let request = REQUEST.none;
    if (key in KEYS) {
      input(() => { request = core.key(KEYS[key], e.shiftKey, ctrl, e.altKey, 0); });
    } else if ((ctrl || e.altKey) && !e.getModifierState("AltGraph")) {
      // A letter by its key whatever the keyboard's layout; another key by its character.
      const letter = /^Key[A-Z]$/.test(e.code) ? e.code.charCodeAt(3) + 32 : [...key].length === 1 ? key.codePointAt(0) : 0;
      input(() => { request = core.key(LETTER, e.shiftKey, ctrl, e.altKey, letter); });
    } else if (focusedKind() !== "TextBox" && [...key].length === 1) {
      input(() => core.typeText(key)); // Space on a button; into a box, characters come as beforeinput
    } else if (focusedKind() === "TextBox" && [...key].length === 1) {
      return;
    } else if (key === "F11") {
      return; // the browser's own full screen
    }
    // The clipboard's keys: the browser's copy, cut and paste events follow.
    if (request === REQUEST.copy || request === REQUEST.cut || request === REQUEST.paste) return;
    e.preventDefault(); // nothing else is the browser's: no history, no reload
    if (request === REQUEST.editMenu) editMenu(core.focus(), null);
  }, true);

  // Space and Enter act on keydown only: a button must not also press itself.
  document.addEventListener("keyup", (e) => {
    if (core && (e.key === " " || e.key === "Enter")) e.preventDefault();
  }, true);

  document.addEventListener("paste", (e) => {
    if (!core || ended) return;
    e.preventDefault();
    const text = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
    input(() => core.paste(text));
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

  // A box's edit menu, as the window offers it: Cut, Copy and Paste in the
  // browser's language (the desktop's menu has Qt's words for its locale).
  const EDIT_WORDS = {
    it: ["Taglia", "Copia", "Incolla"], fr: ["Couper", "Copier", "Coller"],
    es: ["Cortar", "Copiar", "Pegar"], en: ["Cut", "Copy", "Paste"],
  };
  let openMenu = null;
  function closeEditMenu() {
    if (openMenu) openMenu.remove();
    openMenu = null;
  }
  async function clipboardText() {
    try { return navigator.clipboard ? await navigator.clipboard.readText() : ""; } catch (_) { return ""; }
  }
  async function editMenu(i, at) {
    closeEditMenu();
    if (i < 0 || rows[i].kind !== "TextBox") return;
    const el = elements[i];
    const clip = await clipboardText();
    const offers = core.editMenu(i, clip !== "");
    const words = EDIT_WORDS[(navigator.language || "en").slice(0, 2)] || EDIT_WORDS.en;
    const menu = document.createElement("div");
    menu.className = "editmenu";
    menu.setAttribute("role", "menu");
    const item = (word, enabled, act) => {
      const b = document.createElement("button");
      b.type = "button";
      b.setAttribute("role", "menuitem");
      b.textContent = word;
      b.disabled = !enabled;
      b.addEventListener("mousedown", (e) => e.preventDefault());
      b.addEventListener("click", () => { closeEditMenu(); act(); });
      menu.append(b);
    };
    const write = (text) => { if (text && navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {}); };
    item(words[0], offers.cut, () => input(() => write(core.cut())));
    item(words[1], offers.copy, () => write(core.copyFrom(i)));
    item(words[2], offers.paste, () => input(() => core.paste(clip)));
    const box = el.getBoundingClientRect();
    const x = at ? at.x : box.left + box.width / 2, y = at ? at.y : box.bottom;
    menu.style.left = x + "px";
    menu.style.top = y + "px";
    document.body.append(menu);
    openMenu = menu;
  }
  document.addEventListener("mousedown", (e) => {
    if (openMenu && !openMenu.contains(e.target)) closeEditMenu();
  }, true);
  // The right button and the middle one: the window decides (the browser's
  // own menu and its paste of the X selection are not the window's).
  document.addEventListener("contextmenu", (e) => {
    e.preventDefault();
    if (!core || ended) return;
    const el = e.target instanceof Element ? e.target.closest(".c") : null;
    const i = el ? elements.indexOf(el) : -1;
    let request = REQUEST.none;
    if (i >= 0) input(() => { request = core.press(i, 1, 2, -1); });
    if (request === REQUEST.editMenu) editMenu(i, { x: e.clientX, y: e.clientY });
  }, true);
  // The mouse's back and forward buttons would throw the session away, as the
  // browser's keys for it would: neither is the window's.
  for (const type of ["mousedown", "mouseup", "auxclick"])
    document.addEventListener(type, (e) => {
      if (e.button === 3 || e.button === 4) e.preventDefault();
      if (e.button !== 1) return;
      e.preventDefault();
      if (type !== "mousedown" || !core || ended) return;
      const el = e.target instanceof Element ? e.target.closest(".c") : null;
      const i = el ? elements.indexOf(el) : -1;
      if (i >= 0) input(() => core.press(i, e.detail || 1, 1, -1));
    }, true);

  // ---- Start ------------------------------------------------------------------

  function start(Module) {
    core = new Module.WebWindow(window.innerWidth, window.innerHeight);
    drawing = drawWindow(document, core, client, menubar);
    rows = drawing.rows;
    elements = drawing.elements;
    shown = rows.map(() => -1);
    elements.forEach((el, i) => el && wire(i, el));
    rows.forEach((r, i) => {
      if (r.kind !== "TextBox") return;
      const d = document.createElement("span");
      d.id = "d-" + r.name;
      d.hidden = true;
      document.body.append(d);
      elements[i].setAttribute("aria-describedby", d.id);
      descriptions.set(i, d);
    });
    for (const m of drawing.menu) {
      m.element.addEventListener("mousedown", (e) => e.preventDefault()); // the focus stays where the window has it
      m.element.addEventListener("click", () => input(() => core.click(m.index)));
    }
    menubar.hidden = false;
    client.hidden = false;
    core.load();
    sync();
    core.show();
    sync();
    performance.mark("sottrazione-built"); // the window is on the page (bench/web)
    // For tests: the clock held still and ticked on request, and the window's state.
    window.sottrazione = {
      holdClock() { clockHeld = true; runTimer(0); },
      tick() { input(() => core.tick()); },
      states() { return rows.map((r, i) => Object.assign({ name: r.name, kind: r.kind }, core.state(i))); },
      state(name) { const i = rows.findIndex((r) => r.name === name); return i >= 0 ? core.state(i) : null; },
      focus() { const f = core.focus(); return f >= 0 ? rows[f].name : null; },
      said() { return said; },
    };
    early.release(true); // what the child did before now, in order
    document.documentElement.dataset.ready = "true";
  }

  function fail(error) {
    unsupportedBrowser();
    console.error(error);
  }

  // The first screen is in the page already: it is drawn first, then the
  // module loads (a page in a background tab, which draws nothing, loads it
  // anyway a little later).
  let loading = false;
  function loadModule() {
    if (loading) return;
    loading = true;
    const script = document.createElement("script");
    script.src = "sottrazione.js";
    script.onload = () => createSottrazione().then(start, fail);
    script.onerror = fail;
    document.head.append(script);
    // The font faces the first screen did not need, before a control shows text in them.
    if (document.fonts) document.fonts.forEach((face) => face.load().catch(() => {}));
    if ("serviceWorker" in navigator && location.protocol !== "file:")
      navigator.serviceWorker.register("sw.js").catch(() => {});
  }
  requestAnimationFrame(() => setTimeout(loadModule, 0));
  setTimeout(loadModule, 250);
})();
