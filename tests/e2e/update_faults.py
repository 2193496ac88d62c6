#!/usr/bin/python3
"""Breaks the sample's update in the ways that a device meets, and checks that the next start always ends as an
undisturbed update does: the same files in the data folder, the same scripts and the same tables.

  - killed at random instants, half of them spread over the whole start and half over the release and the update;
  - a full disk, at several sizes, after which the disk grows again;
  - a dead mirror, before a live one and alone;
  - bodies cut short, and wrong bytes, once for each file and on every request;
  - a damaged file list, version file, launcher texts or manifest in the data folder;
  - an update whose manifest cannot be read although its length and CRC are listed, and then a sound server;
  - a deploy mirror that answers everything with a portal's page, before a live one and alone;
  - a partial build whose base file no mirror has;
  - a version 991.0.0 with scripts of its own, signed with another key, before a live mirror and alone.

Not part of the CI run: it takes minutes. It needs build/release/bin/noxa and the packed sample in build/sample, and
root for the small file system of the full disk.

    tests/e2e/update_faults.py [--kills 200] [--jobs 4] [--seed 1]
"""

import argparse
import concurrent.futures
import contextlib
import functools
import hashlib
import http.server
import os
import queue
import random
import shutil
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "servers"))
import content_server  # noqa: E402

NOXA = ROOT / "build" / "release" / "bin" / "noxa"
SIGN = ROOT / "build" / "release" / "bin" / "noxa-sign"
PACKAGE = ROOT / "build" / "sample" / "package"
PARTIAL_PACKAGE = ROOT / "build" / "sample" / "partial"
SERVER_TREE = ROOT / "build" / "sample" / "server"
SCRIPTS_STARTED = "News of"
NEW_NEWS = "News of the Moonrise edition"
FINISH_SECONDS = 120
GIVE_UP_SECONDS = 40
ASKS = "Asks: "
PORTAL_PAGE = b"<html><body>Sign in to use this network</body></html>"


# ---- The server

class FaultyHandler(content_server.ContentHandler):
    """Serves the tree, and breaks the bodies of the files as its server says."""

    def do_GET(self):
        server = self.server
        if server.portal:
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(PORTAL_PAGE)))
            self.end_headers()
            self.wfile.write(PORTAL_PAGE)
        elif any(self.path.endswith(path) for path in server.missing):
            self.send_error(404)
        else:
            super().do_GET()

    def copyfile(self, source, output):
        server = self.server
        with server.lock:
            served = server.served.get(self.path, 0)
            server.served[self.path] = served + 1
        spared = server.spare_list and self.path.endswith(("/filelist.json", "/filelist.sha256", ".sig"))
        if server.fault is None or spared or (server.times is not None and served >= server.times):
            return super().copyfile(source, output)
        body = source.read()
        if server.fault == "cut":
            output.write(body[: len(body) // 2])
            output.flush()
            self.close_connection = True
            with contextlib.suppress(OSError):
                self.connection.shutdown(socket.SHUT_RDWR)
        else:
            output.write(bytes(byte ^ 0x5A if index % 7 == 3 else byte for index, byte in enumerate(body)))


class ContentServer:
    """The sample's content server on loopback, whose version.json names `mirrors` (its own address by default)."""

    def __init__(self, fault=None, times=None, mirrors=None, spare_list=False, tree=SERVER_TREE, portal=False,
                 missing=(), key=content_server.TEST_KEY):
        handler = functools.partial(FaultyHandler, directory=str(tree))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.origin = f"http://127.0.0.1:{self.server.server_port}"
        self.server.origin = ";".join(mirrors(self.origin)) if mirrors else self.origin
        self.server.rate = 0
        self.server.key = key
        self.server.fault = fault
        self.server.times = times
        self.server.spare_list = spare_list
        self.server.portal = portal
        self.server.missing = tuple(missing)
        self.server.lock = threading.Lock()
        self.server.served = {}
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def dead_address():
    """An address where nobody listens."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return f"http://127.0.0.1:{probe.getsockname()[1]}"


# ---- The client

class Client:
    """The client without a window, whose log lines are gathered with the time at which they came."""

    def __init__(self, home, server, package=PACKAGE):
        command = [str(NOXA), "--headless", "--size", "160x90", "--input", "/dev/null", "--package", str(package),
                   "--home", str(home), "--set", "DeployUrls=" + server]
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        errors="replace")
        self.lines = queue.Queue()
        self.log = []
        threading.Thread(target=self._gather, daemon=True).start()

    def _gather(self):
        for line in self.process.stdout:
            self.lines.put((time.monotonic() - self.started, line.rstrip("\n")))
        self.lines.put(None)

    def _read_until(self, seconds, settle):
        """Reads the client's lines for so many seconds, until `settle` gives an answer other than None for one of
        them; `ended` is the answer when the client's output ends first. The client is killed either way."""
        deadline = time.monotonic() + seconds
        try:
            while (left := deadline - time.monotonic()) > 0:
                try:
                    entry = self.lines.get(timeout=left)
                except queue.Empty:
                    break
                if entry is None:
                    return self.ended
                self.log.append(entry)
                answer = settle(entry[1])
                if answer is not None:
                    return answer
            return self.ended
        finally:
            self.kill()

    def run_until_scripts(self, seconds):
        """Whether the scripts started within so many seconds. The client is killed either way."""
        self.ended = False
        return self._read_until(seconds, lambda line: (NEW_NEWS in line) if SCRIPTS_STARTED in line else None)

    def run_until_asked(self, seconds):
        """The first question that the client asks within so many seconds, while it still runs; None if it asks
        nothing, quits or reaches the scripts. The client is killed either way."""
        self.ended = None
        unanswered = object()

        def settle(line):
            if SCRIPTS_STARTED in line:
                return unanswered
            if ASKS in line:
                return line.split(ASKS, 1)[1] if self.process.poll() is None else unanswered
            return None

        answer = self._read_until(seconds, settle)
        return None if answer is unanswered else answer

    def kill_at(self, seconds):
        time.sleep(max(0.0, seconds - (time.monotonic() - self.started)))
        self.kill()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        while (entry := self._next_line()) is not None:
            self.log.append(entry)

    def _next_line(self):
        with contextlib.suppress(queue.Empty):
            return self.lines.get(timeout=2)
        return None

    def text(self):
        return "\n".join(f"{at:7.3f} {line}" for at, line in self.log)


def finishes(home, server):
    client = Client(home, server)
    return client.run_until_scripts(FINISH_SECONDS), client


# ---- What a start leaves behind

def package_entries(path):
    """The scripts of a script package by their ids."""
    data = path.read_bytes()
    _, _, table, _ = struct.unpack_from("<4i", data, 0)
    entries = {}
    at = table
    while len(data) - at >= 18:
        length, offset, stored, _, _ = struct.unpack_from("<H4i", data, at)
        name = data[at + 18: at + 18 + length].decode("utf-8", "replace")
        at += 18 + length
        if name in entries:
            raise ValueError(f"{path}: {name} is listed twice")
        entries[name] = hashlib.sha256(data[offset: offset + stored]).hexdigest()
    return entries


def snapshot(home):
    """The data folder without its logs; the script package and the database count by what they hold."""
    data = Path(home) / "data"
    files = {}
    for path in sorted(p for p in data.rglob("*") if p.is_file()):
        name = str(path.relative_to(data))
        if name.endswith(".log"):
            continue
        if name.endswith(".pak"):
            files.update({f"{name}/{key}": value for key, value in package_entries(path).items()})
        elif name.endswith("dbconfig.txt"):
            with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True)) as db:
                files[name] = hashlib.sha256("\n".join(db.iterdump()).encode()).hexdigest()
        else:
            files[name] = hashlib.sha256(path.read_bytes()).hexdigest()
    return files


def difference(got, wanted):
    lines = [f"  missing {name}" for name in sorted(wanted.keys() - got.keys())]
    lines += [f"  extra {name}" for name in sorted(got.keys() - wanted.keys())]
    lines += [f"  differs {name}" for name in sorted(wanted.keys() & got.keys()) if got[name] != wanted[name]]
    return "\n".join(lines)


# ---- The cases

class Outcome:
    def __init__(self):
        self.lock = threading.Lock()
        self.failures = []
        self.figures = []

    def fail(self, case, detail):
        with self.lock:
            self.failures.append(f"{case}: {detail}")
        print(f"FAILED {case}: {detail}", flush=True)


def phase_of(log):
    """How far a killed start had come."""
    seen = " ".join(line for _, line in log)
    if "StartApplication >>" in seen:
        return "after the update"
    if "Updating Res" in seen:
        return "in the update"
    if "CleanApplication >>" in seen:
        return "in the release"
    return "before the release"


def check_next_start(case, home, server, wanted, outcome):
    done, client = finishes(home, server)
    if not done:
        outcome.fail(case, "the next start did not reach the new scripts\n" + client.text()[-3000:])
        return False
    got = snapshot(home)
    if got != wanted:
        outcome.fail(case, "the content differs from an undisturbed update\n" + difference(got, wanted))
        return False
    return True


def kills(options, server, wanted, timeline, outcome):
    generator = random.Random(options.seed)
    whole = timeline["end"] * 1.1
    instants = [generator.uniform(0, whole) if i % 2 == 0 else generator.uniform(timeline["release"], timeline["handover"])
                for i in range(options.kills)]
    phases = {}
    passed = 0

    def one(number, instant):
        with tempfile.TemporaryDirectory(prefix="noxa-kill-") as home:
            client = Client(home, server)
            client.kill_at(instant)
            phase = phase_of(client.log)
            ok = check_next_start(f"kill {number} at {instant:.3f} s ({phase})", home, server, wanted, outcome)
            return phase, ok

    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        for phase, ok in pool.map(one, range(len(instants)), instants):
            phases[phase] = phases.get(phase, 0) + 1
            passed += ok
    spread = ", ".join(f"{count} {phase}" for phase, count in sorted(phases.items()))
    outcome.figures.append(f"kills: {passed} of {len(instants)} next starts finished with the same content "
                           f"({spread}; {time.monotonic() - started:.0f} s)")


def full_disk(server, wanted, undisturbed, outcome):
    """A home on a small file system, which is then made large enough."""
    needed = sum(path.stat().st_size for path in Path(undisturbed).rglob("*") if path.is_file())
    results = []
    for share in (0.1, 0.25, 0.5, 0.75, 0.9, 1.0, 1.25, 2.0, 3.0):
        size_kib = max(8, int(needed * share / 1024) // 4 * 4)
        home = Path(tempfile.mkdtemp(prefix="noxa-full-"))
        try:
            mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size_kib}k", "tmpfs", str(home)],
                                     capture_output=True, text=True)
            if mounted.returncode != 0:
                outcome.figures.append(f"full disk: not run, the file system could not be mounted: {mounted.stderr.strip()}")
                return
            try:
                full_done = Client(home, server).run_until_scripts(GIVE_UP_SECONDS)
                subprocess.run(["mount", "-o", "remount,size=64m", str(home)], check=True)
                ok = check_next_start(f"full disk of {size_kib} KiB", home, server, wanted, outcome)
                results.append(f"{size_kib} KiB: {'finished' if full_done else 'stopped'}, next start {'same' if ok else 'WRONG'}")
            finally:
                subprocess.run(["umount", str(home)], check=False)
        finally:
            shutil.rmtree(home, ignore_errors=True)
    outcome.figures.append(f"full disk (the update needs {needed // 1024} KiB): " + "; ".join(results))


def faulty_server_cases(server, wanted, outcome):
    """A start against a broken server, and then one against the sound server."""
    cases = [
        ("dead mirror before a live one", dict(mirrors=lambda live: [dead_address(), live])),
        ("dead mirror alone", dict(mirrors=lambda live: [dead_address()])),
        ("bodies cut short once", dict(fault="cut", times=1)),
        ("bodies cut short always", dict(fault="cut")),
        ("wrong bytes once", dict(fault="wrong", times=1)),
        ("wrong bytes always", dict(fault="wrong")),
        ("wrong bytes on the first mirror", dict(fault="wrong", mirrors=lambda live: [live, server])),
        # The same with the file list whole, so that the files themselves meet the faults.
        ("files cut short once", dict(fault="cut", times=1, spare_list=True)),
        ("files cut short always", dict(fault="cut", spare_list=True)),
        ("files wrong once", dict(fault="wrong", times=1, spare_list=True)),
        ("files wrong always", dict(fault="wrong", spare_list=True)),
        ("files wrong on the first mirror", dict(fault="wrong", spare_list=True, mirrors=lambda live: [live, server])),
    ]
    for name, settings in cases:
        broken = ContentServer(**settings)
        try:
            with tempfile.TemporaryDirectory(prefix="noxa-fault-") as home:
                client = Client(home, broken.origin)
                done = client.run_until_scripts(GIVE_UP_SECONDS)
                served = sum(broken.server.served.values())
                broken.close()
                ok = check_next_start(name, home, server, wanted, outcome)
                outcome.figures.append(f"{name}: the broken start {'finished' if done else 'stopped'} "
                                       f"after {served} bodies; next start {'same' if ok else 'WRONG'}")
        finally:
            with contextlib.suppress(Exception):
                broken.close()


def same_scripts_and_tables(got, wanted):
    """Whether the data folder still holds what the update made of the scripts and the database."""
    kept = [name for name in wanted if ".pak/" in name or name.endswith("dbconfig.txt")]
    return all(got.get(name) == wanted[name] for name in kept)


def damaged_kept_files(server, wanted, undisturbed, outcome):
    """An updated data folder with one of its patch data files cut in half: the next start must play the update
    without a question that keeps it from the game, and keep the scripts and tables it has."""
    for name in ("filelist.json", "version.json", "game/launcheri18n.json", "game/manifest.ini"):
        case = f"damaged {name} in the data folder"
        with tempfile.TemporaryDirectory(prefix="noxa-damaged-") as home:
            shutil.copytree(undisturbed, home, dirs_exist_ok=True)
            damaged = Path(home) / "data" / name
            content = damaged.read_bytes()
            damaged.write_bytes(content[: len(content) // 2])
            done, client = finishes(home, server)
            if not done:
                outcome.fail(case, "the next start did not reach the new scripts\n" + client.text()[-3000:])
            elif not same_scripts_and_tables(snapshot(home), wanted):
                outcome.fail(case, "the scripts or tables of the update are gone")
            else:
                outcome.figures.append(f"{case}: the next start played the update")


def set_listing(list_path, name, content):
    """Makes the record of `name` in a file list name `content`, stored as it is."""
    data = bytearray(list_path.read_bytes())
    at = 0
    while at < len(data):
        version_length, path_length = data[at], data[at + 1]
        path = data[at + 13 + version_length: at + 13 + version_length + path_length].decode()
        if path == name:
            data[at + 2] &= ~0x04
            struct.pack_into("<II", data, at + 5, len(content), zlib.crc32(content))
            list_path.write_bytes(bytes(data))
            return
        at += 13 + version_length + path_length
    raise ValueError(f"{list_path} does not list {name}")


def unreadable_manifest_update(server, wanted, outcome):
    """The server's update brings a manifest cut in half, with the CRC of what it serves; then the server is mended.
    Within two starts the client must play the update."""
    case = "an update whose manifest cannot be read"
    with tempfile.TemporaryDirectory(prefix="noxa-tree-") as tree, tempfile.TemporaryDirectory(prefix="noxa-fault-") as home:
        shutil.copytree(SERVER_TREE, tree, dirs_exist_ok=True)
        version = (Path(tree) / "version.json").read_text().split('"ResVersion": "', 1)[1].split('"', 1)[0]
        manifest = Path(tree) / version / "game" / "manifest.ini"
        half = manifest.read_bytes()[: manifest.stat().st_size // 2]
        manifest.write_bytes(half)
        set_listing(Path(tree) / version / "filelist.json", "game/manifest.ini", half)
        # A publisher's own mistake, so it is signed.
        subprocess.run([str(SIGN), "--key", str(content_server.TEST_KEY), tree], check=True)
        broken = ContentServer(tree=tree)
        try:
            asked = Client(home, broken.origin).run_until_asked(GIVE_UP_SECONDS)
        finally:
            broken.close()
        if check_next_start(case, home, server, wanted, outcome):
            outcome.figures.append(f"{case}: the broken start asked \"{asked}\"; the next one played the mended update")


def portal_cases(server, wanted, outcome):
    """A deploy mirror that answers every request with a page of its own."""
    portal = ContentServer(portal=True)
    try:
        with tempfile.TemporaryDirectory(prefix="noxa-portal-") as home:
            done, client = finishes(home, f"{portal.origin};{server}")
            got = snapshot(home) if done else None
            if not done or got != wanted:
                outcome.fail("portal before a live mirror", "the first start did not play the live mirror's update\n"
                             + (difference(got, wanted) if done else client.text()[-3000:]))
            else:
                outcome.figures.append("portal before a live mirror: the first start played the update")
        with tempfile.TemporaryDirectory(prefix="noxa-portal-") as home:
            asked = Client(home, portal.origin).run_until_asked(GIVE_UP_SECONDS)
            if not asked or "30103" not in asked:
                outcome.fail("portal alone", f"the start did not ask to try the network again, it asked {asked!r}")
            elif check_next_start("portal alone", home, server, wanted, outcome):
                outcome.figures.append(f"portal alone: the start asked \"{asked}\"; the next one played the update")
    finally:
        portal.close()


def forged_version(server, wanted, outcome):
    """A version far ahead of the genuine one, with its own scripts, signed with a key that the package does not
    hold: refused before a live mirror and alone, and the next start plays the genuine update."""
    with tempfile.TemporaryDirectory(prefix="noxa-forged-") as tree:
        shutil.copytree(SERVER_TREE, tree, dirs_exist_ok=True)
        version_file = Path(tree) / "version.json"
        genuine = version_file.read_text().split('"ResVersion": "', 1)[1].split('"', 1)[0]
        shutil.copytree(Path(tree) / genuine, Path(tree) / "991.0.0")
        version_file.write_text(version_file.read_text().replace(f'"ResVersion": "{genuine}"', '"ResVersion": "991.0.0"'))
        key = Path(tree) / "forger.pem"
        subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519", "-out", str(key)], check=True)
        subprocess.run([str(SIGN), "--key", str(key), tree], check=True)
        forged = ContentServer(tree=tree, key=key)
        try:
            with tempfile.TemporaryDirectory(prefix="noxa-forged-") as home:
                done, client = finishes(home, f"{forged.origin};{server}")
                if not done or snapshot(home) != wanted:
                    outcome.fail("forged version before a live mirror", "the live mirror's update was not played\n"
                                 + client.text()[-3000:])
                else:
                    outcome.figures.append("forged version before a live mirror: the first start played the genuine update")
            with tempfile.TemporaryDirectory(prefix="noxa-forged-") as home:
                asked = Client(home, forged.origin).run_until_asked(GIVE_UP_SECONDS)
                if not asked or "30103" not in asked:
                    outcome.fail("forged version alone", f"the start did not refuse it, it asked {asked!r}")
                elif check_next_start("forged version alone", home, server, wanted, outcome):
                    outcome.figures.append(f"forged version alone: the start asked \"{asked}\"; the next one played "
                                           "the genuine update")
        finally:
            forged.close()


def partial_base_missing(server, outcome):
    """A partial build whose base file no mirror has: a question that can be answered, then a start that plays."""
    case = "a partial build without one of its base files"
    base = "res/a3/a4a3.chs"
    broken = ContentServer(missing=["/" + base])
    try:
        with tempfile.TemporaryDirectory(prefix="noxa-partial-") as home:
            first = Client(home, broken.origin, PARTIAL_PACKAGE)
            asked = first.run_until_asked(FINISH_SECONDS)
            if not asked or "30105" not in asked or "waits until the player asks for a retry" not in first.text():
                outcome.fail(case, f"the start did not ask to retry the download, it asked {asked!r}")
                return
            client = Client(home, server, PARTIAL_PACKAGE)
            if not client.run_until_scripts(FINISH_SECONDS) or not (Path(home) / "data" / base).is_file():
                outcome.fail(case, "the next start did not play with the base file\n" + client.text()[-3000:])
            else:
                outcome.figures.append(f"{case}: the start asked \"{asked}\"; the next one played")
    finally:
        broken.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", choices=["kills", "disk", "servers", "kept"], action="append")
    options = parser.parse_args()
    for needed in (NOXA, SIGN, PACKAGE / "version.json", PARTIAL_PACKAGE / "version.json", SERVER_TREE / "version.json"):
        if not needed.exists():
            sys.exit(f"{needed} is missing: build the release preset and the sample first")

    sound = ContentServer()
    outcome = Outcome()
    with tempfile.TemporaryDirectory(prefix="noxa-undisturbed-") as undisturbed:
        done, client = finishes(undisturbed, sound.origin)
        if not done:
            sys.exit("An undisturbed update does not finish:\n" + client.text())
        times = {line.split("Launcher: ", 1)[-1]: at for at, line in client.log}
        timeline = {"release": times.get("CleanApplication >>", 0), "handover": times.get("StartApplication >>", 0),
                    "end": client.log[-1][0]}
        wanted = snapshot(undisturbed)
        outcome.figures.append(f"undisturbed: {len(wanted)} entries, release at {timeline['release']:.2f} s, "
                               f"hand-over at {timeline['handover']:.2f} s, scripts at {timeline['end']:.2f} s")
        only = options.only or ["kills", "disk", "servers", "kept"]
        if "kept" in only:
            damaged_kept_files(sound.origin, wanted, undisturbed, outcome)
        if "servers" in only:
            faulty_server_cases(sound.origin, wanted, outcome)
            unreadable_manifest_update(sound.origin, wanted, outcome)
            portal_cases(sound.origin, wanted, outcome)
            forged_version(sound.origin, wanted, outcome)
            partial_base_missing(sound.origin, outcome)
        if "disk" in only:
            full_disk(sound.origin, wanted, undisturbed, outcome)
        if "kills" in only:
            kills(options, sound.origin, wanted, timeline, outcome)
    sound.close()

    print("\n".join(outcome.figures))
    if outcome.failures:
        print(f"{len(outcome.failures)} cases failed")
        return 1
    print("every next start finished with the content of an undisturbed update")
    return 0


if __name__ == "__main__":
    sys.exit(main())
