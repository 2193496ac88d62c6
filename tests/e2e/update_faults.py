#!/usr/bin/python3
"""Breaks the sample's update in the ways that a device meets, and checks that the next start always ends as an
undisturbed update does: the same files in the data folder, the same scripts and the same tables.

  - killed at random instants, half of them spread over the whole start and half over the release and the update;
  - a full disk, at several sizes, after which the disk grows again;
  - a dead mirror, before a live one and alone;
  - bodies cut short, and wrong bytes, once for each file and on every request.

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
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "servers"))
import content_server  # noqa: E402

NOXA = ROOT / "build" / "release" / "bin" / "noxa"
PACKAGE = ROOT / "build" / "sample" / "package"
SERVER_TREE = ROOT / "build" / "sample" / "server"
SCRIPTS_STARTED = "News of"
NEW_NEWS = "News of the Moonrise edition"
FINISH_SECONDS = 120
GIVE_UP_SECONDS = 40


# ---- The server

class FaultyHandler(content_server.ContentHandler):
    """Serves the tree, and breaks the bodies of the files as its server says."""

    def copyfile(self, source, output):
        server = self.server
        with server.lock:
            served = server.served.get(self.path, 0)
            server.served[self.path] = served + 1
        spared = server.spare_list and self.path.endswith("/filelist.json")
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

    def __init__(self, fault=None, times=None, mirrors=None, spare_list=False):
        handler = functools.partial(FaultyHandler, directory=str(SERVER_TREE))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.origin = f"http://127.0.0.1:{self.server.server_port}"
        self.server.origin = ";".join(mirrors(self.origin)) if mirrors else self.origin
        self.server.rate = 0
        self.server.fault = fault
        self.server.times = times
        self.server.spare_list = spare_list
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

    def __init__(self, home, server):
        command = [str(NOXA), "--headless", "--size", "160x90", "--input", "/dev/null", "--package", str(PACKAGE),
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

    def run_until_scripts(self, seconds):
        """Whether the scripts started within so many seconds. The client is killed either way."""
        deadline = time.monotonic() + seconds
        try:
            while (left := deadline - time.monotonic()) > 0:
                try:
                    entry = self.lines.get(timeout=left)
                except queue.Empty:
                    break
                if entry is None:
                    return False
                self.log.append(entry)
                if SCRIPTS_STARTED in entry[1]:
                    return NEW_NEWS in entry[1]
            return False
        finally:
            self.kill()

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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", choices=["kills", "disk", "servers"], action="append")
    options = parser.parse_args()
    for needed in (NOXA, PACKAGE / "version.json", SERVER_TREE / "version.json"):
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
        only = options.only or ["kills", "disk", "servers"]
        if "servers" in only:
            faulty_server_cases(sound.origin, wanted, outcome)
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
