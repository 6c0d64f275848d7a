// Writes the page's fonts: each face the window's layout uses (family, bold,
// italic), taken from the installed family drawn for that layout family, cut
// to the letters the page needs (hb-subset) and compressed (woff2_compress),
// with fonts.css declaring each under the layout's own family name and the
// Debian licence of every package a face comes from.
//   node --no-experimental-fetch fonts.js MODULE.js OUTDIR UNICODES
// The installed family drawn for each of the layout's families is the
// window's own choice of stand-in (its form's fonts), as on the desktop.
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");

const [moduleJs, outDir, unicodes] = process.argv.slice(2);

function fail(message) {
  console.error("fonts: " + message);
  process.exit(1);
}

const slug = (s) => s.toLowerCase().replace(/[^a-z0-9]+/g, "-");

require(path.resolve(moduleJs))().then((Module) => {
  // The faces the window draws with, the menu bar's (the window's font) included.
  const window = new Module.WebWindow(0, 0);
  const installedFor = new Map(window.form().fonts.map((f) => [f.family, f.standIn]));
  const faces = new Map();
  const addFace = (family, bold, italic) => faces.set(`${family}|${bold}|${italic}`, { family, bold, italic });
  for (let i = 0; i < window.count(); i++) {
    const r = window.layout(i);
    if (r.kind !== "Timer" && r.kind !== "MenuEntry") addFace(r.family, r.bold, r.italic);
  }
  addFace(window.form().defaultFamily, false, false);

  fs.mkdirSync(outDir, { recursive: true });
  const css = [`/* Written by web/tools/fonts.js: the window's font families, each drawn in
   the installed family the window's form names as its stand-in, cut to the
   letters the page uses. Their licences are the LICENSE-*.txt files here. */`];
  const packages = new Set();
  for (const { family, bold, italic } of faces.values()) {
    const installed = installedFor.get(family);
    if (!installed) fail(`no installed family is chosen for the layout's "${family}" (the form's font stand-ins)`);
    const pattern = installed + (bold ? ":bold" : "") + (italic ? ":italic" : "");
    const [file, got, style] = execFileSync("fc-match", ["-f", "%{file}|%{family[0]}|%{style[0]}", pattern], { encoding: "utf8" }).split("|");
    const styleOk = /bold/i.test(style) === bold && /italic|oblique/i.test(style) === italic;
    if (got !== installed || !styleOk)
      fail(`"${pattern}" is not installed (fontconfig offers ${got} ${style}); install its Debian package`);
    const name = slug(installed) + (bold ? "-bold" : "") + (italic ? "-italic" : "");
    const ttf = path.join(outDir, name + ".ttf");
    execFileSync("hb-subset", [`--unicodes=${unicodes}`, `--output-file=${ttf}`, file]);
    execFileSync("woff2_compress", [ttf], { stdio: "ignore" });
    fs.unlinkSync(ttf);
    // A face never keeps text from showing ("swap": drawn in a stand-in
    // until the face has arrived, then in the face). The page preloads the
    // faces its first screen draws in (tools/prerender.js), so that screen
    // is drawn in the window's own faces from its first paint wherever they
    // come in time, and loads the others before any control shows text in
    // them (platform.js). "optional" would give up on a face that comes late
    // for good (Firefox even fails its load): a slow first visit would run
    // its whole drill in the stand-in; "fallback" gives up after 3 s.
    css.push(`@font-face { font-family: "${family}"; font-weight: ${bold ? 700 : 400}; font-style: ${italic ? "italic" : "normal"}; ` +
             `src: url("${name}.woff2") format("woff2"); font-display: swap; }`);
    packages.add(execFileSync("dpkg", ["-S", file], { encoding: "utf8" }).split(":")[0]);
  }
  for (const p of packages) {
    const licence = `/usr/share/doc/${p}/copyright`;
    if (!fs.existsSync(licence)) fail(`no licence for ${p} at ${licence}`);
    fs.copyFileSync(licence, path.join(outDir, `LICENSE-${p}.txt`));
  }
  fs.writeFileSync(path.join(outDir, "fonts.css"), css.join("\n") + "\n");
});
