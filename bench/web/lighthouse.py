#!/usr/bin/python3
"""Lighthouse (tests/kit/node_modules, pinned in tests/kit/package.json) on
the site served as the README ("Serving the site") tells a school to serve it
(kit.schoolserver: text compressed, the fonts kept a year, everything else
revalidated), with its mobile and desktop presets, in Debian's Chromium
headless, each run a first visit (Lighthouse empties the site's storage).

  lighthouse.py --site build-web/site [--runs N] [--keep DIR]

Prints, for each preset and run, the four category scores (performance,
accessibility, best practices, SEO) and the ids of the audits that fail (a
score under 0.9, as Lighthouse's report counts them), with what each reports. --keep leaves each run's JSON report in DIR."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from kit.schoolserver import SchoolServer

HERE = os.path.dirname(os.path.abspath(__file__))
KIT = os.path.join(HERE, "..", "..", "tests", "kit")
LIGHTHOUSE = os.path.join(KIT, "node_modules", "lighthouse", "cli", "index.js")
CHROME = "/usr/bin/chromium"
CATEGORIES = [("performance", "performance"), ("accessibility", "accessibility"),
              ("best-practices", "best practices"), ("seo", "SEO")]
PRESETS = {"mobile": [], "desktop": ["--preset=desktop"]}
# Audits that are scored (the others only inform), and the score below which
# Lighthouse's report counts one as failed (from 0.9 it shows it as passed).
SCORED = {"binary", "numeric", "metricSavings"}
PASSED = 0.9
METRICS = [("first-contentful-paint", "FCP"), ("largest-contentful-paint", "LCP"), ("total-blocking-time", "TBT"),
           ("cumulative-layout-shift", "CLS")]


def run(url, preset, report):
    flags = " ".join(["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                      "--disable-background-networking", "--disable-component-update", "--disable-sync"])
    subprocess.run(["node", LIGHTHOUSE, url, "--quiet", "--output=json", f"--output-path={report}",
                    "--only-categories=" + ",".join(c for c, _ in CATEGORIES), f"--chrome-flags={flags}"]
                   + PRESETS[preset], check=True, env=dict(os.environ, CHROME_PATH=CHROME))
    with open(report) as f:
        result = json.load(f)
    if result.get("runtimeError"):
        raise SystemExit(f"lighthouse: {result['runtimeError']}")
    scores = {c: result["categories"][c]["score"] for c, _ in CATEGORIES}
    failing = []
    for audit in result["audits"].values():
        if audit.get("scoreDisplayMode") in SCORED and audit.get("score") is not None and audit["score"] < PASSED:
            failing.append((audit["id"], audit.get("displayValue") or audit.get("title", "")))
    metrics = {name: result["audits"][audit].get("displayValue", "-").replace("\u00a0", " ")
               for audit, name in METRICS}
    return scores, sorted(failing), metrics


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--keep", help="a folder for the JSON reports")
    args = parser.parse_args()
    for path, what in ((LIGHTHOUSE, "Lighthouse (scripts/install-deps installs it)"), (CHROME, "chromium")):
        if not os.path.exists(path):
            raise SystemExit(f"lighthouse: {what} is missing: {path}")
    server = SchoolServer(args.site)
    work = args.keep or tempfile.mkdtemp(prefix="lighthouse-")
    os.makedirs(work, exist_ok=True)
    try:
        print(f"Lighthouse on {server.url}, served as the README says (compressed; fonts kept, the rest revalidated)")
        for preset in PRESETS:
            for i in range(args.runs):
                report = os.path.join(work, f"{preset}-{i + 1}.json")
                scores, failing, metrics = run(server.url, preset, report)
                figures = "  ".join(f"{name} {round(scores[c] * 100) if scores[c] is not None else '-'}"
                                    for c, name in CATEGORIES)
                print(f"{preset:8} run {i + 1}: {figures}")
                print("           " + "  ".join(f"{name} {value}" for name, value in metrics.items()))
                for audit, detail in failing:
                    print(f"           failing: {audit}" + (f" ({detail})" if detail else ""))
                sys.stdout.flush()
    finally:
        server.stop()


if __name__ == "__main__":
    main()
