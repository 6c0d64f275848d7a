// The browser's services to the page: the live region screen readers read,
// the boxes' descriptions, the browser's focus, the page's language, the
// clipboard, a box's edit menu as a pop-up, the timer, text measured across a
// box, leaving full screen, and loading the window's module. None of them
// knows the window: the page (input.js) asks for each with what the window
// decided.
"use strict";
window.sottrazionePlatform = (function () {
  // ---- Speech ---------------------------------------------------------------
  // A line stays in the live region until the next one, as the desktop's
  // announcer keeps it: emptied by the next input (a tick of the clock a
  // moment later), it would be gone before Orca has read it (Chromium's events
  // come 0.1-0.3 s late; Orca's log: "Event is from defunct source") and never
  // spoken.
  //
  // Orca 43 drops a live-region text equal to the last one it queued, however
  // long ago, even from another region or after the region was emptied (its
  // log: "Event is believed to be duplicate message"). A line that repeats
  // the last one therefore ends in a no-break space, every other time: the
  // text differs for Orca, which strips the blank before speaking it.
  const announcer = document.getElementById("announce");
  let lastLine = "";
  function say(text) {
    if (text === "") return;
    const line = document.createElement("p");
    line.textContent = text === lastLine ? text + "\u00a0" : text;
    lastLine = line.textContent;
    announcer.replaceChildren(line);
  }

  // ---- The boxes' descriptions ------------------------------------------------
  // Chromium reports a changed description of the focused control after its
  // focus, even when the description was set first, and Orca speaks both; the
  // live region says the new subtraction as well. So a box is described only
  // while it has not the focus, or when its description has not changed since
  // it took it: the box that takes the focus with a new subtraction is
  // described once the focus leaves it.
  // boxes: [{ index, element, name }]; update(focus, textOf) after each input.
  function describer(boxes) {
    const descriptions = new Map(); // box index -> { box, d: its description element }
    for (const b of boxes) {
      const d = document.createElement("span");
      d.id = "d-" + b.name;
      d.hidden = true;
      document.body.append(d);
      b.element.setAttribute("aria-describedby", d.id);
      descriptions.set(b.index, { box: b.element, d });
    }
    return {
      update(focus, textOf) {
        for (const [i, { box, d }] of descriptions) {
          const text = textOf(i);
          if (i === focus) {
            if (d.textContent !== text) box.removeAttribute("aria-describedby");
          } else if (box.getAttribute("aria-describedby") !== d.id) {
            box.setAttribute("aria-describedby", d.id);
          }
          if (d.textContent !== text) d.textContent = text;
        }
      },
    };
  }

  // ---- The focus ----------------------------------------------------------------
  // The window holds the focus; the page shows the window's state and gives
  // the browser's focus to the element that shows the window's (`to`, or no
  // element of `area`). The element losing the focus is shown once it has
  // lost it: Firefox reports a caret set in a text field while it has the
  // focus only after the focus event of the element that takes it next, and
  // Orca takes a caret moving in a field it still finds focused for the user
  // going into it (its log: "Focused text field is not (yet) the locus of
  // focus"): it would say the box again, and go back to focus mode, after
  // every move that leaves a box. A field that has lost the focus reports no
  // caret. show(shows) shows what moved on each element for which shows(el)
  // is true (el null for a control with no element).
  function moveFocus(to, area, show) {
    const active = document.activeElement;
    const losing = active !== to && area.contains(active) ? active : null;
    show((el) => el !== losing);
    if (to && document.activeElement !== to) to.focus({ preventScroll: true });
    else if (!to && area.contains(document.activeElement)) document.activeElement.blur();
    if (losing) show((el) => el === losing);
  }

  // The page's language for assistive tools and the browser ("" leaves it).
  function showLanguage(lang) {
    if (lang && document.documentElement.lang !== lang) document.documentElement.lang = lang;
  }

  // ---- Clipboard --------------------------------------------------------------
  const clipboard = {
    async read() {
      try { return navigator.clipboard ? await navigator.clipboard.readText() : ""; } catch (_) { return ""; }
    },
    write(text) {
      if (text && navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
    },
  };

  // ---- A box's edit menu: a pop-up of entries ----------------------------------
  let openMenu = null;
  function closeMenu() {
    if (openMenu) openMenu.remove();
    openMenu = null;
  }
  // entries: [{ word, enabled, act }]; at: the point, in viewport pixels.
  function showMenu(entries, at) {
    closeMenu();
    const menu = document.createElement("div");
    menu.className = "editmenu";
    menu.setAttribute("role", "menu");
    for (const { word, enabled, act } of entries) {
      const b = document.createElement("button");
      b.type = "button";
      b.setAttribute("role", "menuitem");
      b.textContent = word;
      b.disabled = !enabled;
      b.addEventListener("mousedown", (e) => e.preventDefault()); // the focus stays in the box
      b.addEventListener("click", () => { closeMenu(); act(); });
      menu.append(b);
    }
    menu.style.left = at.x + "px";
    menu.style.top = at.y + "px";
    document.querySelector("main").append(menu); // in the page's landmark, as all of the window is
    openMenu = menu;
  }
  // A press anywhere else closes it, and so does the next key, before the
  // window has it (this script's listener comes first), whatever it is. It
  // never outlives the page's focus or full screen: Firefox and WebKit keep
  // Escape to leave full screen (they have no Keyboard Lock), and the page
  // never has that key.
  document.addEventListener("mousedown", (e) => {
    if (openMenu && !openMenu.contains(e.target)) closeMenu();
  }, true);
  document.addEventListener("keydown", closeMenu, true);
  document.addEventListener("fullscreenchange", () => { if (!document.fullscreenElement) closeMenu(); });
  window.addEventListener("blur", closeMenu);

  // ---- Timer ------------------------------------------------------------------
  let timer = 0;
  function runTimer(interval, tick) {
    clearInterval(timer);
    timer = 0;
    if (interval > 0) timer = setInterval(tick, interval);
  }

  // ---- Text across a box --------------------------------------------------------
  // The UTF-16 position in a box's text nearest to a point across it.
  const measure = document.createElement("canvas").getContext("2d");
  function caretAcross(el, x) {
    const r = el.getBoundingClientRect(), cs = getComputedStyle(el);
    const scale = el.offsetWidth ? r.width / el.offsetWidth : 1;
    measure.font = cs.font;
    const text = el.value;
    // The text is set against the right edge of the box's content, or its left.
    const right = cs.textAlign === "right";
    const edge = right ? r.right - (parseFloat(cs.paddingRight) + parseFloat(cs.borderRightWidth)) * scale
                       : r.left + (parseFloat(cs.paddingLeft) + parseFloat(cs.borderLeftWidth)) * scale;
    let best = 0, bestDistance = Infinity;
    for (let k = 0; k <= text.length; k++) {
      const at = right ? edge - measure.measureText(text.slice(k)).width * scale
                       : edge + measure.measureText(text.slice(0, k)).width * scale;
      const distance = Math.abs(at - x);
      if (distance < bestDistance) { best = k; bestDistance = distance; }
    }
    return best;
  }

  // ---- Full screen ------------------------------------------------------------
  // Left once the request made on the first gesture (early.js) has settled.
  function leaveFullScreen() {
    window.sottrazioneEarly.fullScreen.then(() => {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    });
  }

  // ---- Loading ------------------------------------------------------------------
  // The first screen is in the page already: it is drawn first, then the
  // module loads (a page in a background tab, which draws nothing, loads it
  // anyway a little later). started(Module) once it has been built; failed(error).
  function loadModule(started, failed) {
    let loading = false;
    function load() {
      if (loading) return;
      loading = true;
      const script = document.createElement("script");
      script.src = "sottrazione.js";
      script.onload = () => createSottrazione().then(started, failed);
      script.onerror = failed;
      document.head.append(script);
      // The font faces the first screen did not need, before a control shows text in them.
      if (document.fonts) document.fonts.forEach((face) => face.load().catch(() => {}));
      if ("serviceWorker" in navigator && location.protocol !== "file:")
        navigator.serviceWorker.register("sw.js").catch(() => {});
    }
    requestAnimationFrame(() => setTimeout(load, 0));
    setTimeout(load, 250);
  }

  return { say, describer, moveFocus, showLanguage, clipboard, showMenu, closeMenu, runTimer, caretAcross,
           leaveFullScreen, loadModule };
})();
