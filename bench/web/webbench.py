#!/usr/bin/python3
"""The web page against a bare page (bench/web/bare.html: as many plain
elements, in the page's own fonts, a one-second timer writing the time of day),
both in Debian's Chromium headless, served from 127.0.0.1 by a server that
counts what it sends.

  webbench.py --site build-web/site [--runs N] [--paint-runs N] [--idle SECONDS] [--csv FILE]

For each run, each page in a fresh browser with an empty profile:
- first paint: the first contentful paint after navigation, in ms, from the
  page's own paint timing; for the drill also when its window is built. Text
  counts only once it is drawn, which is once its font face has arrived: the
  bare page gets the site's font faces, and asks for those the drill's first
  screen uses as the drill does, so that both pay for their fonts alike.
  Besides the runs, paint runs (default 10) load each page once more in a
  fresh browser for its first paint alone: a few runs of a figure of about
  100 ms on a shared machine spread too widely for a median to hold;
- bytes sent by the server for the first visit (the page, then what the
  service worker keeps for offline use);
- idle CPU: after a real click on "English" (on the bare page, on its first
  element), the CPU time of every Chromium process over the idle seconds,
  per second, with the clock ticking.
Then median (min-max) of each, the ratio to the bare page run by run, and the
goal. The site's size on disk, fonts included, is printed against its goal."""
import argparse
import csv
import functools
import http.server
import os
import re
import tempfile
import statistics
import threading
import time

from selenium.webdriver.common.action_chains import ActionChains

from kit import wait_until
from kit.browsers import chromium
from kit.procs import descendants

HERE = os.path.dirname(os.path.abspath(__file__))
TICKS = os.sysconf("SC_CLK_TCK")


class Counting(http.server.SimpleHTTPRequestHandler):
    """Serves the site, and the bare page; counts body bytes sent."""
    sent = 0
    bare = None  # the bare page with the site's fonts

    def translate_path(self, path):
        if path.split("?")[0] == "/bare.html":
            return Counting.bare
        return super().translate_path(path)

    def copyfile(self, source, outputfile):
        data = source.read()
        Counting.sent += len(data)
        outputfile.write(data)

    def log_message(self, *args):
        pass


def cpu_seconds(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total / TICKS


def run_once(url, drill, idle):
    driver = chromium.launch()
    try:
        Counting.sent = 0
        driver.get(url)
        wait_until("the page", lambda: driver.execute_script("return document.documentElement.dataset.ready === 'true'"),
                   timeout=30)
        wait_until("the first paint", lambda: driver.execute_script(
            "return performance.getEntriesByName('first-contentful-paint').length > 0"))
        paint = driver.execute_script("return performance.getEntriesByName('first-contentful-paint')[0].startTime")
        built = driver.execute_script(
            "const m = performance.getEntriesByName('sottrazione-built'); return m.length ? m[0].startTime : null")
        if idle is None:  # a paint run
            return {"first_paint_ms": paint, "built_ms": built}
        if drill:  # what the service worker keeps, once it is in place
            wait_until("the service worker", lambda: driver.execute_script(
                "return navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"), timeout=30)
        sent = Counting.sent
        target = driver.find_element("id", "c-CmdEnglish") if drill else driver.find_element("tag name", "div")
        ActionChains(driver).move_to_element(target).click().perform()
        time.sleep(2)  # the click's work done
        pids = [driver.service.process.pid] + descendants(driver.service.process.pid)
        before = cpu_seconds(pids)
        time.sleep(idle)
        cpu = (cpu_seconds(pids) - before) / idle * 1000  # ms of CPU per second
        return {"first_paint_ms": paint, "built_ms": built, "sent_bytes": sent, "idle_cpu_ms_per_s": cpu}
    finally:
        chromium.quit(driver)


def bare_page(site, folder):
    """bare.html with the site's font faces, and the drill's requests for the faces
    its first screen uses, where it says <!-- the page's fonts -->."""
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page = f.read()
    preloads = "".join(re.findall(r'<link rel="preload"[^>]*as="font"[^>]*>\n', page))
    faces = "\n".join(re.findall(r"@font-face \{[^}]*\}", page))
    if not preloads or not faces:
        raise SystemExit("web bench: the site's index.html names no font faces")
    with open(os.path.join(HERE, "bare.html"), encoding="utf-8") as f:
        bare = f.read()
    marker = "<!-- the page's fonts -->\n"
    if marker not in bare:
        raise SystemExit(f"web bench: bare.html has no {marker.strip()}")
    path = os.path.join(folder, "bare.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(bare.replace(marker, f"{preloads}<style>\n{faces}\n</style>\n"))
    return path


def site_bytes(site):
    total = 0
    for root, _, files in os.walk(site):
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files)
    return total


def median_range(values):
    return f"{statistics.median(values):9.1f} ({min(values):.1f}-{max(values):.1f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--paint-runs", type=int, default=10)
    parser.add_argument("--idle", type=float, default=20)
    parser.add_argument("--csv")
    args = parser.parse_args()

    Counting.bare = bare_page(args.site, tempfile.mkdtemp(prefix="webbench-"))
    handler = functools.partial(Counting, directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    print(f"web bench: {args.runs} runs and {args.paint_runs} paint runs, idle {args.idle:g} s, "
          f"load {open('/proc/loadavg').read().split()[:3]}")

    ours, bare = [], []
    for i in range(args.runs):
        pair = [("drill", True), ("bare", False)]
        if i % 2:
            pair.reverse()
        for name, drill in pair:
            r = run_once(base + ("" if drill else "bare.html"), drill, args.idle)
            (ours if drill else bare).append(r)
            print(f"  run {i + 1} {name:5}: first paint {r['first_paint_ms']:7.1f} ms"
                  + (f" (window built {r['built_ms']:.1f} ms)" if r["built_ms"] is not None else "")
                  + f", sent {r['sent_bytes'] / 1024:7.1f} KiB, idle CPU {r['idle_cpu_ms_per_s']:6.2f} ms/s")
    paints = [[r["first_paint_ms"] for r in ours], [r["first_paint_ms"] for r in bare]]
    for i in range(args.paint_runs):
        pair = [("drill", True), ("bare", False)]
        if i % 2:
            pair.reverse()
        shown = []
        for name, drill in pair:
            r = run_once(base + ("" if drill else "bare.html"), drill, None)
            paints[0 if drill else 1].append(r["first_paint_ms"])
            shown.append(f"{name} {r['first_paint_ms']:7.1f} ms")
        print(f"  paint run {i + 1}: first paint " + ", ".join(shown))
    server.shutdown()

    size = site_bytes(args.site)
    rows = []
    print(f"\n{'figure':26} {'drill':>22} {'bare page':>22} {'ratio':>22}  goal")
    for key, goal, limit in (("first_paint_ms", "<= 1.5x bare", 1.5), ("idle_cpu_ms_per_s", "<= 1.25x bare", 1.25)):
        a, b = paints if key == "first_paint_ms" else ([r[key] for r in ours], [r[key] for r in bare])
        ratio = [x / y for x, y in zip(a, b) if y > 0]
        met = statistics.median(ratio) <= limit
        print(f"{key:26} {median_range(a):>22} {median_range(b):>22} {median_range(ratio):>22}  {goal}: {'met' if met else 'NOT MET'}")
        rows.append([key, statistics.median(a), statistics.median(b), statistics.median(ratio), goal, "yes" if met else "no"])
    built = [r["built_ms"] for r in ours]
    print(f"{'window_built_ms':26} {median_range(built):>22}")
    sent = [r["sent_bytes"] / 1024 for r in ours]
    print(f"{'first_visit_sent_KiB':26} {median_range(sent):>22}   (the page, then the service worker's copy)")
    met = size < 1_000_000
    print(f"{'site_bytes':26} {size:>22}   goal < 1 MB, fonts included: {'met' if met else 'NOT MET'}")
    rows.append(["site_bytes", size, "", "", "< 1000000", "yes" if met else "no"])
    if args.csv:
        if os.path.exists(args.csv):
            os.replace(args.csv, os.path.join(os.path.dirname(args.csv), "web-previous.csv"))
        with open(args.csv, "w", newline="") as f:
            w = csv.writer(f)
            w.writerow(["figure", "drill_median", "bare_median", "ratio_median", "goal", "met"])
            w.writerows(rows)


if __name__ == "__main__":
    main()
