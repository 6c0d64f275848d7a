"""The site served as the README ("Serving the site") tells a school to serve
it: text compressed (gzip) for browsers that take it, the fonts, named after
their contents, kept for a year, and every other file (the page, sw.js, the
module, the scripts, the icons) revalidated on each use: a browser may keep
it, but asks the server whether it is still the file (a short 304 when it is).

  python3 -m kit.schoolserver SITE [PORT]     serves SITE on 127.0.0.1:PORT until stopped

Used by the Lighthouse benchmark (bench/web/lighthouse.py), not by the tests."""
import functools
import gzip
import hashlib
import http.server
import os
import re
import sys
import threading

# Named after their contents (web/site.cmake): a new release never reuses the name.
KEPT_LONG = re.compile(r"^/fonts/[^/]+\.[0-9a-f]{12}\.woff2$")
LONG = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"
COMPRESSED = {"text/html", "text/css", "text/javascript", "application/javascript", "application/wasm",
              "application/manifest+json", "application/json", "image/svg+xml", "text/plain"}
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".woff2": "font/woff2",
         ".js": "text/javascript", ".html": "text/html; charset=utf-8", ".css": "text/css"}


def cache_control(path):
    """The Cache-Control header for a path of the site ("/fonts/x.<hash>.woff2", "/", "/sw.js")."""
    return LONG if KEPT_LONG.match(path) else REVALIDATE


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)
    _compressed = {}  # (path, mtime) -> gzip of the file
    _lock = threading.Lock()

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        file = self.translate_path(path)
        if os.path.isdir(file):
            if not path.endswith("/"):
                self.send_response(301)
                self.send_header("Location", path + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            file = os.path.join(file, "index.html")
        if not os.path.isfile(file):
            self.send_error(404)
            return
        with open(file, "rb") as f:
            data = f.read()
        kind = self.guess_type(file)
        encoding = None
        if kind.split(";")[0] in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (file, os.path.getmtime(file))
            with self._lock:
                if key not in self._compressed:
                    self._compressed[key] = gzip.compress(data, 9, mtime=0)
                data = self._compressed[key]
            encoding = "gzip"
        tag = '"%s%s"' % (hashlib.sha256(data).hexdigest()[:20], "-gz" if encoding else "")
        headers = [("Cache-Control", cache_control(path)), ("ETag", tag), ("Vary", "Accept-Encoding")]
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for h in headers:
                self.send_header(*h)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        for h in headers:
            self.send_header(*h)
        self.end_headers()
        if body:
            try:
                self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the browser went on without it (a page left mid-load)

    def log_message(self, *args):
        pass


class SchoolServer:
    """The site folder served that way on 127.0.0.1 (port 0: a free one); url; stop()."""

    def __init__(self, folder, port=0):
        if not os.path.isfile(os.path.join(folder, "index.html")):
            raise SystemExit(f"no site in {folder}; build it with scripts/web")
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                                      functools.partial(Handler, directory=folder))
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


if __name__ == "__main__":
    server = SchoolServer(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8000)
    print(f"serving {sys.argv[1]} on {server.url} (Ctrl+C stops)")
    try:
        server.thread.join()
    except KeyboardInterrupt:
        server.stop()
