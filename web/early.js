// The page from its first painted frame, before the window's module has
// started, and the window's place on the screen all along. The build writes
// it into index.html ahead of everything else (site.cmake), so that it works
// from the first frame; the page (input.js) takes over with release().
//
// - Fit: the window (#window: the menu bar and the client area) is scaled
//   uniformly to the largest size that fits the visible area (the visual
//   viewport, which an on-screen keyboard shrinks; the layout viewport while
//   the page is pinch-zoomed), centred across it, at its top, again whenever
//   either changes.
// - Hold: until release(), every press, key, paste, cut and copy is kept in
//   order and its default action held back; a pressed control looks pressed.
//   release() then gives them to the page as the browser would have: the
//   same events at the same places of the window, whatever lies there by
//   then, with the browser's own defaults (a click after the release, text
//   after a key) done on its behalf.
// - Full screen: the first click or key asks for it, as the desktop window
//   fills the screen; on a phone, turned sideways where the browser allows.
"use strict";
window.sottrazioneEarly = (function () {
  const root = document.documentElement;

  // ---- Fit ------------------------------------------------------------------

  let place = { x: 0, y: 0, scale: 1 }; // of #window, in CSS pixels of the layout viewport
  function fit() {
    const win = document.getElementById("window");
    if (!win) return false;
    const vv = window.visualViewport;
    const zoomed = vv && Math.abs(vv.scale - 1) > 0.01; // the user zoomed in: keep the layout as it is
    const area = vv && !zoomed
      ? { x: vv.offsetLeft, y: vv.offsetTop, width: vv.width, height: vv.height }
      : { x: 0, y: 0, width: root.clientWidth, height: root.clientHeight };
    const width = win.offsetWidth, height = win.offsetHeight; // untransformed
    if (!width || !height) return true; // nothing shown (a notice instead)
    const scale = Math.min(area.width / width, area.height / height);
    place = {
      x: Math.round(area.x + (area.width - width * scale) / 2),
      y: Math.round(area.y), // the menu bar at the top, as on the desktop
      scale,
    };
    win.style.transform = `translate(${place.x}px, ${place.y}px) scale(${scale})`;
    return true;
  }
  // The first frame runs this before it paints; the window's elements may
  // come in a later frame, and in parts.
  (function firstFit() {
    if (!fit()) requestAnimationFrame(firstFit);
    else if (window.ResizeObserver) new ResizeObserver(() => fit()).observe(document.getElementById("window"));
  })();
  window.addEventListener("resize", fit);
  if (window.visualViewport) {
    visualViewport.addEventListener("resize", fit);
    visualViewport.addEventListener("scroll", fit);
  }

  // A point of the viewport as a point of the window, and back: a press kept
  // before a resize lands on the same spot of the window after it.
  const toWindow = (x, y) => ({ x: (x - place.x) / place.scale, y: (y - place.y) / place.scale });
  const toViewport = (p) => ({ x: place.x + p.x * place.scale, y: place.y + p.y * place.scale });

  // ---- Full screen on the first gesture ----------------------------------------
  // Asked on the click, not the press: the window grows with the screen, and
  // a press and its release must meet the same control.

  let fullScreen = Promise.resolve();
  function fullScreenOnce(e) {
    if (!e.isTrusted || document.fullscreenElement || !root.requestFullscreen) return;
    armFullScreen(false);
    // A key the browser does not count as a gesture (Shift alone, Escape) is
    // refused full screen: the next click or key asks again.
    fullScreen = root.requestFullscreen().then(() => {
      lockLandscape();
      return lockEscape();
    }, () => armFullScreen(true));
  }
  function armFullScreen(on) {
    for (const type of ["click", "keydown"]) {
      if (on) window.addEventListener(type, fullScreenOnce, true);
      else window.removeEventListener(type, fullScreenOnce, true);
    }
  }
  // In full screen the browser takes Escape to leave it, and the window never
  // has the key the desktop gives it. Where the browser lets the page keep
  // Escape (Chromium), a short press is the window's and holding it down
  // leaves full screen; elsewhere Escape still leaves it.
  function lockEscape() {
    if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock(["Escape"]).catch(() => {});
  }
  // The window is wider than tall: on a phone held upright it would fill a
  // third of the screen. In full screen on a phone, where the browser lets a
  // page turn the screen (Chrome and Firefox on Android), the drill is shown
  // sideways, however the phone is held; where it does not, the window fits
  // the screen as it is (never a screen asking the child to turn the phone).
  // A phone: a screen whose shorter side is under 600 CSS pixels, where
  // Android's own tablets start.
  function lockLandscape() {
    const orientation = screen.orientation;
    if (!orientation || typeof orientation.lock !== "function" || Math.min(screen.width, screen.height) >= 600) return;
    try {
      orientation.lock("landscape").catch(() => {});
    } catch (_) { /* refused at once */ }
  }
  armFullScreen(true);

  // ---- Hold -------------------------------------------------------------------

  let holding = true;
  const held = [];
  const PRESSABLE = "button, input, .option, [role=menuitem]";
  const mods = (e) => ({ shiftKey: e.shiftKey, ctrlKey: e.ctrlKey, altKey: e.altKey, metaKey: e.metaKey });

  // ---- A key in the window's vocabulary (forms::Key, forms::Modifiers) --------
  // The window's vocabulary, each value's number by its name ({ Key: { Tab:
  // 0, ... }, MouseButton: ..., Request: ... }): the build writes the
  // window's own here (tools/prerender.js), for this script and the page's.
  const VOCABULARY = /* vocabulary */{};
  const KEY = VOCABULARY.Key;
  // The window's keys by the browser's names for them. Any other key with
  // Control (or Command), Alt or AltGr held is the window's Letter key, with
  // the key's own letter whatever the keyboard's layout (another key: its
  // character) and the character it types. Anything else (a character typed,
  // a modifier alone) is no key of the window's: null.
  const KEYS = new Map([["Tab", KEY.Tab], ["ArrowLeft", KEY.Left], ["ArrowRight", KEY.Right], ["Home", KEY.Home],
                        ["End", KEY.End], ["Backspace", KEY.Backspace], ["Delete", KEY.Delete], ["Insert", KEY.Insert],
                        ["Enter", KEY.Enter], ["Escape", KEY.Escape], ["ContextMenu", KEY.Menu], ["F10", KEY.F10],
                        ["F2", KEY.F2], ["Alt", KEY.Alt]]);
  function chord(e) {
    const c = { shift: e.shiftKey, ctrl: e.ctrlKey || e.metaKey, alt: e.altKey, altGr: e.getModifierState("AltGraph"),
                key: KEY.Letter, letter: 0, character: 0 };
    if (KEYS.has(e.key)) return Object.assign(c, { key: KEYS.get(e.key) });
    if (!c.ctrl && !c.alt && !c.altGr) return null;
    c.character = [...e.key].length === 1 ? e.key.codePointAt(0) : 0;
    c.letter = /^Key[A-Z]$/.test(e.code) ? e.code.charCodeAt(3) + 32 : c.character;
    return c;
  }

  // The page takes every key from the browser but its own full screen and the
  // clipboard's keys, whose copy, cut or paste events follow (and are kept).
  // Which keys those are is the window's rule (forms::clipboardKey): the
  // build writes its list here, as [key, shift, ctrl, alt, altGr, letter].
  const CLIPBOARD_KEYS = new Set(/* clipboard keys */[].map((k) => k.join()));
  function clipboardKey(e) {
    const c = chord(e);
    return c !== null && CLIPBOARD_KEYS.has([c.key, +c.shift, +c.ctrl, +c.alt, +c.altGr, c.letter].join());
  }

  function keep(e) {
    if (!holding || !e.isTrusted) return;
    let record = null;
    switch (e.type) {
      case "pointerdown": {
        const pressed = e.target instanceof Element ? e.target.closest(PRESSABLE) : null;
        if (pressed) pressed.classList.add("held");
        return; // the mouse events that follow are kept
      }
      case "mousedown": case "mouseup": case "click": case "contextmenu":
        record = Object.assign({ type: e.type, at: toWindow(e.clientX, e.clientY), button: e.button,
                                 buttons: e.buttons, detail: e.detail,
                                 // a click with no pointer (from an assistive tool) names its control
                                 target: e.type === "click" && e.detail === 0 ? e.target : null }, mods(e));
        break;
      case "keydown":
        if (e.isComposing) return;
        record = Object.assign({ type: e.type, key: e.key, code: e.code, repeat: e.repeat,
                                 modifierAltGraph: e.getModifierState("AltGraph") }, mods(e));
        if (e.key === "F11" || clipboardKey(e)) {
          held.push(Object.assign(record, { passed: true }));
          e.stopImmediatePropagation();
          return;
        }
        break;
      case "keyup":
        if (e.key === " " || e.key === "Enter") e.preventDefault();
        return;
      case "paste": case "cut": case "copy": {
        const last = held[held.length - 1];
        record = { type: e.type, text: e.type === "paste" && e.clipboardData ? e.clipboardData.getData("text/plain") : "",
                   byKey: !!last && last.type === "keydown" && last.passed };
        break;
      }
      case "beforeinput":
        record = { type: e.type, inputType: e.inputType,
                   data: e.data !== null ? e.data : e.dataTransfer ? e.dataTransfer.getData("text/plain") : null };
        break;
      case "dblclick": case "auxclick":
        break;
    }
    if (record) held.push(record);
    e.preventDefault();
    e.stopImmediatePropagation();
  }
  const KEPT = ["pointerdown", "mousedown", "mouseup", "click", "dblclick", "auxclick", "contextmenu", "keydown",
                "keyup", "paste", "cut", "copy", "beforeinput"];
  for (const type of KEPT) window.addEventListener(type, keep, true);

  // ---- Release: what was kept, given to the page in order ---------------------

  const focused = () => document.activeElement || document.body;
  const fire = (target, event) => target.dispatchEvent(event);
  const bubbling = { bubbles: true, cancelable: true, composed: true };
  const editable = (el) => el instanceof HTMLInputElement && !el.disabled && !el.readOnly;

  let keyTakenByPage = false; // the last key played: the page took it, so no copy, cut or paste follows
  function play(r) {
    switch (r.type) {
      case "mousedown": case "mouseup": case "click": case "contextmenu": {
        const p = toViewport(r.at);
        const target = r.target || document.elementFromPoint(p.x, p.y);
        if (!target) return;
        const init = Object.assign({}, bubbling, { view: window, clientX: p.x, clientY: p.y, button: r.button,
                                                   buttons: r.buttons, detail: r.detail }, r);
        // The page takes every press itself (it places the focus and a box's
        // caret as the window says), so no default of the browser's is done here.
        fire(target, new MouseEvent(r.type, init));
        return;
      }
      case "keydown": {
        const taken = keyTakenByPage = !fire(focused(), new KeyboardEvent("keydown", Object.assign({}, bubbling, r)));
        const ctrl = r.ctrlKey || r.metaKey || r.altKey;
        if (!taken && !ctrl && [...r.key].length === 1 && editable(focused()))
          fire(focused(), new InputEvent("beforeinput", Object.assign({}, bubbling, { inputType: "insertText", data: r.key })));
        return;
      }
      case "beforeinput":
        if (editable(focused())) fire(focused(), new InputEvent("beforeinput", Object.assign({}, bubbling, r)));
        return;
      case "paste": case "cut": case "copy": {
        if (r.byKey && keyTakenByPage) return;
        const data = new DataTransfer();
        if (r.type === "paste") data.setData("text/plain", r.text);
        fire(focused(), new ClipboardEvent(r.type, Object.assign({}, bubbling, { clipboardData: data })));
        const text = r.type !== "paste" && data.getData("text/plain");
        if (text && navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
        return;
      }
    }
  }

  // The page has started (play: true) or cannot (false): from now on every
  // input goes straight to it.
  function release(playKept) {
    if (!holding) return;
    holding = false;
    for (const type of KEPT) window.removeEventListener(type, keep, true);
    for (const el of document.querySelectorAll(".held")) el.classList.remove("held");
    const kept = held.splice(0);
    if (playKept) for (const r of kept) play(r);
  }

  return {
    vocabulary: VOCABULARY,
    release,
    chord,
    clipboardKey,
    get fullScreen() { return fullScreen; },
  };
})();
