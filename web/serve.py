#!/usr/bin/env python3
"""Serves the browser build's folder on 127.0.0.1, as a static host should serve it.

    python3 web/serve.py [--port N] [--bind ADDR] DIR      (port 0: any free port)

- A file with a compressed copy beside it (NAME.br, NAME.gz, made at build time) is sent as
  that copy with "Content-Encoding: br" or "gzip" when the browser accepts it, and
  "Vary: Accept-Encoding"; the copies themselves are never asked for by name.
- "Content-Type" by the original name (application/wasm for the program, which the browser
  compiles as it arrives only with that type).
- "Cache-Control": files whose names carry a digest (NAME.0123456789.EXT) never change and are
  kept for a year; the page, the service worker and the manifest are checked every time.
It prints "Serving on port N" once it listens; with PEA_SERVE_LOG set, a line per file sent
("SENT PATH BYTES ENCODING") on standard error.
"""
import argparse
import http.server
import os
import re
import sys

DIGEST_NAMED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    def accepted(self):
        header = self.headers.get("Accept-Encoding", "")
        names = set()
        for part in header.split(","):
            bits = part.strip().split(";")
            name = bits[0].strip().lower()
            if any(b.strip().replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for b in bits[1:]):
                continue
            names.add(name)
        return names

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        # The compressed copies are served in the place of their originals, never by name.
        if path.endswith((".br", ".gz")) and os.path.exists(path[:-3]):
            self.send_error(404, "File not found")
            return None
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        accepted = self.accepted()
        chosen, encoding = path, None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                chosen, encoding = path + suffix, name
                break
        try:
            f = open(chosen, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        ext = os.path.splitext(path)[1].lower()
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if any(os.path.isfile(path + s) for _, s in ENCODINGS):
            self.send_header("Vary", "Accept-Encoding")
        if DIGEST_NAMED.search(path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        if os.environ.get("PEA_SERVE_LOG"):
            # What was sent, for the figures: path, body bytes, encoding.
            print(f"SENT {self.path.split('?', 1)[0]} {size} {encoding or 'identity'}", file=sys.stderr, flush=True)
        return f

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build's folder.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("directory")
    a = parser.parse_args()
    if not os.path.isdir(a.directory):
        print(f"serve.py: no folder {a.directory}", file=sys.stderr)
        return 2
    handler = lambda *args, **kw: Handler(*args, directory=a.directory, **kw)
    with http.server.ThreadingHTTPServer((a.bind, a.port), handler) as server:
        print(f"Serving on port {server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
