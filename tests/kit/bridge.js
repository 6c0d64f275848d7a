#!/usr/bin/env node
// A browser driven through puppeteer-core for the Python harnesses: one JSON
// request a line on standard input, one JSON answer a line on standard output
// ({"id", "ok"} or {"id", "error"}). Firefox is driven over WebDriver BiDi,
// with no driver program of its own; input goes as WebDriver input actions
// (keys by the WebDriver code points Selenium's Keys uses, pointers with
// their buttons, touch), so what the page gets is the browser's own trusted
// events.
//
//   launch     {browser, executablePath, width, height, prefs, env, args}
//   goto       {url, wait: "load" | "none"}
//   script     {body, args, async}   a function body as Selenium's execute_script
//                                    takes it (arguments[i]; async: the last one is
//                                    the callback); an argument {"__element": [[selector,
//                                    index], ...]} is that element, found step by step
//   actions    {sources}             input.performActions' sources
//   release    {}                    input.releaseActions: every key and button let go
//   screenshot {path}
//   errors     {}                    the page's uncaught errors and console errors since
//                                    the last call
//   close      {}
"use strict";
const path = require("path");
const readline = require("readline");
const puppeteer = require(path.join(__dirname, "node_modules", "puppeteer-core"));

let browser = null, page = null;
let errors = [];

function watch(p) {
  p.on("pageerror", (e) => errors.push(String(e && e.message ? e.message : e)));
  p.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
}

// Runs in the page: a body written for Selenium's execute_script.
function runBody(body, args, isAsync) {
  const resolve = (a) => {
    if (Array.isArray(a)) return a.map(resolve);
    if (a === null || typeof a !== "object" || !("__element" in a)) return a;
    let node = document;
    for (const [selector, index] of a.__element) {
      node = node && node.querySelectorAll(selector)[index];
    }
    return node || null;
  };
  const f = new Function(body);
  const values = args.map(resolve);
  if (!isAsync) return f.apply(window, values);
  return new Promise((done, fail) => {
    try {
      f.apply(window, values.concat([done]));
    } catch (e) {
      fail(e);
    }
  });
}

const ops = {
  async launch(r) {
    browser = await puppeteer.launch({
      browser: r.browser || "firefox",
      executablePath: r.executablePath,
      headless: r.headless !== false,
      defaultViewport: { width: r.width, height: r.height },
      extraPrefsFirefox: r.prefs || {},
      args: r.args || [],
      env: Object.assign({}, process.env, r.env || {}),
      protocol: "webDriverBiDi",
    });
    // The tab the browser starts with never has the focus in a headless
    // Firefox, and a page without it is refused full screen: a new tab has it.
    const first = await browser.pages();
    page = await browser.newPage();
    for (const p of first) await p.close();
    await page.setViewport({ width: r.width, height: r.height });
    watch(page);
    return true;
  },
  async goto(r) {
    if (r.wait === "none") {
      // back at once: the page goes on loading
      page.goto(r.url, { waitUntil: "load", timeout: 0 }).catch(() => {});
      return true;
    }
    await page.goto(r.url, { waitUntil: "load", timeout: 60000 });
    return true;
  },
  async script(r) {
    const value = await page.evaluate(runBody, r.body, r.args || [], !!r.async);
    return value === undefined ? null : value;
  },
  async actions(r) {
    await page.mainFrame().browsingContext.performActions(r.sources);
    return true;
  },
  async release() {
    await page.mainFrame().browsingContext.releaseActions();
    return true;
  },
  async screenshot(r) {
    await page.screenshot({ path: r.path });
    return true;
  },
  async errors() {
    const out = errors;
    errors = [];
    return out;
  },
  async close() {
    if (browser) await browser.close();
    browser = null;
    return true;
  },
};

const lines = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
lines.on("line", (line) => {
  queue = queue.then(async () => {
    let request;
    try {
      request = JSON.parse(line);
      const ok = await ops[request.op](request);
      process.stdout.write(JSON.stringify({ id: request.id, ok }) + "\n");
    } catch (e) {
      const id = request ? request.id : null;
      process.stdout.write(JSON.stringify({ id, error: String(e && e.message ? e.message : e) }) + "\n");
    }
  });
});
lines.on("close", () => {
  queue.then(() => (browser ? browser.close() : null)).then(() => process.exit(0), () => process.exit(0));
});
