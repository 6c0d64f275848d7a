// The page's drawing: one element per control, placed from the window's
// layout rows (in twips, the window's twips to a CSS pixel), and each
// control's state shown on its element. The browser runs it on the page
// (input.js calls it); at build time tools/prerender.js runs it under Node on
// a stand-in of the DOM, so that index.html holds the window's first screen
// before the module has loaded.
// No rule of the window is here: what a control shows is the window's state.
"use strict";
function drawWindow(doc, core, client, menubar) {
  const form = core.form();
  const px = (twips) => Math.trunc(twips / form.twipsPerPixel) + "px";
  const css = (rgb) => "#" + rgb.toString(16).padStart(6, "0");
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
        // A box that takes numbers (its row says so): a touch device offers its number pad.
        if (r.numeric) el.setAttribute("inputmode", "numeric");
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
    if (r.kind === "TextBox") s.textAlign = r.rightAligned ? "right" : "left";
    if (r.focusable) el.setAttribute("tabindex", "-1"); // Tab is the window's
    s.zIndex = String(r.stackLevel); // the window's stacking
    return el;
  }

  doc.title = form.caption;
  const heading = doc.getElementById("heading"); // the page's level-one heading, for assistive technology
  if (heading) heading.textContent = form.caption;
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
    for (const r of rows)
      if (r.kind === "Frame") elements[r.index].setAttribute("role", r.role); // a group, or a group of options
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
  menubar.setAttribute("aria-orientation", "horizontal"); // Left and Right move along it
  const menu = form.menu.map((m) => ({ index: m.index, element: doc.getElementById("m-" + m.name) }));

  // An option's caption is drawn as the window breaks it, measured in the
  // option's font once it is on the screen (its frame may still be hidden).
  let measure = null; // a canvas's 2D context, to measure texts with
  function showOptionCaption(i, caption) {
    const el = elements[i];
    setText(el.firstChild, caption);
    el.classList.remove("wrap");
    unmeasured.add(i);
  }
  function measureOptions() {
    for (const i of unmeasured) {
      const el = elements[i], span = el.firstChild;
      if (el.offsetParent === null) continue; // not shown yet
      unmeasured.delete(i);
      const style = getComputedStyle(span);
      measure = measure || doc.createElement("canvas").getContext("2d");
      measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      const line = parseFloat(style.fontSize) * 1.2; // the line height of .option.wrap
      const shown = core.optionCaption(i, span.clientWidth, el.clientHeight, line, (text) => measure.measureText(text).width);
      setText(span, shown);
      el.classList.toggle("wrap", shown.includes("\n"));
    }
  }

  const setAttr = (el, name, value) => {
    if (value === null) el.removeAttribute(name);
    else if (el.getAttribute(name) !== value) el.setAttribute(name, value);
  };
  // What assistive technology is told of control i: the window's name (by the
  // label that names it while the window names it by that label) and, for a
  // label, that it is disabled. A label is read as the text it shows.
  function tell(i, st) {
    const r = rows[i], el = elements[i];
    if (r.kind === "Label") {
      setAttr(el, "aria-disabled", st.enabled ? null : "true");
      return;
    }
    const by = st.namedBy >= 0 ? elements[st.namedBy] : null;
    setAttr(el, "aria-labelledby", by ? by.id : null);
    setAttr(el, "aria-label", by ? null : st.accessibleName);
  }

  // What control i shows now (st: its state from the window); not the timer.
  function show(i, st) {
    const r = rows[i], el = elements[i];
    if (!el) return;
    tell(i, st);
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
        showOptionCaption(i, st.caption);
        el.setAttribute("aria-checked", String(st.value));
        el.setAttribute("aria-disabled", String(!st.enabled));
        break;
      case "Label":
        setText(el, st.lines);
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
