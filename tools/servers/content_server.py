#!/usr/bin/python3
"""Serves a content server's tree on loopback, and prints its address as the first line.

The system picks the port, so "{origin}" in the tree's version.json is replaced by that address. That changes what
the publisher signed, so the server signs the version.json that it serves itself, with the key given (by default the
sample's test key), through openssl.

It also takes the start-up's reports: each form POSTed to "/report" is answered with success, and printed as a line.
"""

import argparse
import contextlib
import functools
import http.server
import subprocess
import tempfile
import time
import urllib.parse
from pathlib import Path

TEST_KEY = Path(__file__).resolve().parents[2] / "sample" / "keys" / "test_signing_key.pem"


def sign(content, key):
    """The detached Ed25519 signature of `content`, by the private key in the PEM file `key`."""
    with tempfile.NamedTemporaryFile() as message:
        message.write(content)
        message.flush()
        return subprocess.run(["openssl", "pkeyutl", "-sign", "-rawin", "-inkey", str(key), "-in", message.name],
                              check=True, capture_output=True).stdout


class ContentHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The head and the body go out in two writes: with Nagle's rule the body would wait for the client's delayed
    # acknowledgement of the head, some 40 ms a request.
    disable_nagle_algorithm = True

    def do_GET(self):
        if self.path not in ("/version.json", "/version.json.sig"):
            return super().do_GET()
        body = Path(self.directory, "version.json").read_text().replace("{origin}", self.server.origin).encode()
        if self.path.endswith(".sig"):
            body = self.server.signature_of(body)
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if self.path != "/report":
            self.send_error(404)
            return
        fields = urllib.parse.parse_qs(body.decode("utf-8", "replace"))
        print("report:", " ".join(f"{key}={fields[key][0]}" for key in ("event", "tagname") if key in fields),
              flush=True)
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()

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
    parser.add_argument("--key", default=str(TEST_KEY), help="the private key that signs the served version.json")
    options = parser.parse_args()

    handler = functools.partial(ContentHandler, directory=options.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.origin = f"http://127.0.0.1:{server.server_port}"
    server.rate = options.rate
    server.key = options.key
    # Once for each text served, as a publisher signs a release once: a tree may change between requests.
    server.signature_of = functools.lru_cache(maxsize=16)(lambda body: sign(body, options.key))
    print(server.origin, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
