#!/usr/bin/python3
"""Serves a content server's tree on loopback, and prints its address as the first line.

The system picks the port, so "{origin}" in the tree's version.json is replaced by that address.
"""

import argparse
import contextlib
import functools
import http.server
import time
from pathlib import Path


class ContentHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        if self.path != "/version.json":
            return super().do_GET()
        body = Path(self.directory, "version.json").read_text().replace("{origin}", self.server.origin).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def copyfile(self, source, output):
        while block := source.read(4096):
            output.write(block)
            if self.server.rate:
                time.sleep(len(block) / self.server.rate)

    def handle(self):
        with contextlib.suppress(ConnectionError):  # A client may quit in the middle of a file.
            super().handle()

    def log_message(self, *_):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--rate", type=int, default=0, help="bytes a second for each transfer; 0 is unlimited")
    options = parser.parse_args()

    handler = functools.partial(ContentHandler, directory=options.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.origin = f"http://127.0.0.1:{server.server_port}"
    server.rate = options.rate
    print(server.origin, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
