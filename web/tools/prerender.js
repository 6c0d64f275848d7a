// Writes the window's first screen into the site's index.html: the elements
// the page's own drawing code (draw.js) makes for the window as it is once
// loaded and shown, so that the page shows it before the module has loaded.
// The page then takes these elements as its own.
//   node --no-experimental-fetch prerender.js MODULE.js DRAW.js INDEX.html
"use strict";
const fs = require("fs");
const path = require("path");

const [moduleJs, drawJs, indexHtml] = process.argv.slice(2);
const { drawWindow } = require(path.resolve(drawJs));

// A stand-in for the little of the DOM that drawing uses.
const VOID = new Set(["input", "img"]);
const escapeText = (s) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
const escapeAttr = (s) => escapeText(s).replace(/"/g, "&quot;");
const kebab = (s) => s.replace(/[A-Z]/g, (c) => "-" + c.toLowerCase());

class Text {
  constructor(text) { this.text = text; }
  html() { return escapeText(this.text); }
}

class Element {
  constructor(tag) {
    this.tag = tag;
    this.attrs = new Map();
    this.style = {};
    this.children = [];
    this.hidden = false;
    this.disabled = false;
    this.value = "";
    const classes = () => (this.attrs.get("class") || "").split(" ").filter(Boolean);
    const setClasses = (list) => this.attrs.set("class", list.join(" "));
    this.classList = {
      add: (c) => setClasses([...new Set([...classes(), c])]),
      remove: (c) => setClasses(classes().filter((x) => x !== c)),
      toggle: (c, on) => (on ? this.classList.add(c) : this.classList.remove(c)),
      contains: (c) => classes().includes(c),
    };
  }
  set id(v) { this.attrs.set("id", v); }
  get id() { return this.attrs.get("id"); }
  set className(v) { this.attrs.set("class", v); }
  set type(v) { this.attrs.set("type", v); }
  setAttribute(k, v) { this.attrs.set(k, String(v)); }
  getAttribute(k) { return this.attrs.has(k) ? this.attrs.get(k) : null; }
  removeAttribute(k) { this.attrs.delete(k); }
  append(...nodes) { this.children.push(...nodes); }
  get firstChild() { return this.children[0] || null; }
  set textContent(t) { this.children = t === "" ? [] : [new Text(t)]; }
  get textContent() { return this.children.map((c) => (c instanceof Text ? c.text : c.textContent)).join(""); }
  setSelectionRange() {}
  querySelector(selector) { // ".name" only
    for (const c of this.children) {
      if (!(c instanceof Element)) continue;
      if (c.classList.contains(selector.slice(1))) return c;
      const deeper = c.querySelector(selector);
      if (deeper) return deeper;
    }
    return null;
  }
  html() {
    const attrs = [...this.attrs].map(([k, v]) => ` ${k}="${escapeAttr(v)}"`);
    const style = Object.entries(this.style).map(([k, v]) => `${kebab(k)}: ${v}`).join("; ");
    if (style) attrs.push(` style="${escapeAttr(style)}"`);
    if (this.hidden) attrs.push(" hidden");
    if (this.disabled) attrs.push(" disabled");
    if (this.tag === "input" && this.value !== "") attrs.push(` value="${escapeAttr(this.value)}"`);
    const open = `<${this.tag}${attrs.join("")}>`;
    return VOID.has(this.tag) ? open : open + this.children.map((c) => c.html()).join("") + `</${this.tag}>`;
  }
}

const doc = {
  title: "",
  body: new Element("body"),
  createElement: (tag) => new Element(tag),
  getElementById: () => null,
};
const client = new Element("div");
const menubar = new Element("div");

require(path.resolve(moduleJs))().then((Module) => {
  // The screen's size does not show in the first screen: the window's controls keep their places.
  const core = new Module.WebWindow(1024, 768);
  core.start(() => {});
  const drawing = drawWindow(doc, core, client, menubar);
  drawing.rows.forEach((r, i) => { if (r.kind !== "Timer") drawing.show(i, core.state(i)); });

  const inner = (e) => e.children.map((c) => c.html()).join("\n");
  let page = fs.readFileSync(indexHtml, "utf8");
  const replace = (from, to) => {
    if (!page.includes(from)) throw new Error(`index.html has no ${from}`);
    page = page.replace(from, to);
  };
  replace("<title>Sottrazione</title>", `<title>${escapeText(doc.title)}</title>`);
  replace('<h1 id="heading" class="offscreen">Sottrazione</h1>', `<h1 id="heading" class="offscreen">${escapeText(doc.title)}</h1>`);
  const bodyStyle = Object.entries(doc.body.style).map(([k, v]) => `${kebab(k)}: ${v}`).join("; ");
  replace("<body>", `<body style="${escapeAttr(bodyStyle)}">`);
  replace('<div id="menubar" role="menubar" hidden></div>', `<div id="menubar" role="menubar">\n${inner(menubar)}\n</div>`);
  const clientStyle = Object.entries(client.style).map(([k, v]) => `${kebab(k)}: ${v}`).join("; ");
  replace('<div id="client" hidden></div>', `<div id="client" style="${escapeAttr(clientStyle)}">\n${inner(client)}\n</div>`);

  // The page asks at once for the font faces this first screen draws text in,
  // and for no other: a face only hidden controls use would be fetched and
  // decoded before the first paint for nothing (platform.js asks for the rest
  // once the first screen is drawn).
  const form = core.form();
  const shows = (i) => {
    const r = drawing.rows[i], st = core.state(i);
    return st.visible && (r.container < 0 || shows(r.container));
  };
  const used = new Set();
  if (form.menu.length > 0) used.add(`${form.defaultFamily}|400|normal`);
  drawing.rows.forEach((r, i) => {
    if (r.kind === "Timer" || r.kind === "MenuEntry" || r.kind === "Picture" || !shows(i)) return;
    const st = core.state(i);
    if ((r.kind === "TextBox" ? st.text : st.caption) === "") return;
    used.add(`${r.family !== null ? r.family : form.defaultFamily}|${r.bold ? 700 : 400}|${r.italic ? "italic" : "normal"}`);
  });
  const preloads = [];
  for (const m of page.matchAll(/@font-face \{ font-family: "([^"]+)"; font-weight: (\d+); font-style: (\w+); src: url\("([^"]+)"\)/g))
    if (used.has(`${m[1]}|${m[2]}|${m[3]}`))
      preloads.push(`<link rel="preload" href="${escapeAttr(m[4])}" as="font" type="font/woff2" crossorigin>\n`);
  if (preloads.length === 0) throw new Error("no font face of the page is used by its first screen");
  replace("<!-- fonts -->\n", preloads.join(""));
  // The keys the page lets through to the browser for its copy, cut and paste
  // events before the window has loaded (early.js): the window's own list.
  replace("/* clipboard keys */[]", JSON.stringify(Module.clipboardKeys()));
  // The window's vocabulary (its keys, buttons and requests), by name: the
  // page spells none of their numbers.
  replace("/* vocabulary */{}", JSON.stringify(Module.vocabulary()));
  fs.writeFileSync(indexHtml, page);
});
