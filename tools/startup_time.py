#!/usr/bin/env python3
"""Measures the client's cold start: from starting the process to the log line
"Start-up: connecting" (the connecting page on screen), against the test server
playing a transcript without delays.

  tools/with_keyring.sh tools/startup_time.py [--runs N] [--build DIR] [--window]
      [--transcript FILE] [--verbose] [-- client options]

Each run gets a fresh data folder; the client runs headless unless --window is given
(then SDL's offscreen driver draws). Prints each run's time and the median, in ms.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start_server(build, transcript, folder):
    info = os.path.join(folder, "server.json")
    server = subprocess.Popen(
        [os.path.join(build, "tools/test_server/test_server"), "--transcript", transcript, "--info", info],
        stdout=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if os.path.exists(info) and os.path.getsize(info) > 0:
            with open(info) as f:
                return server, json.load(f)
        if server.poll() is not None:
            break
        time.sleep(0.05)
    server.kill()
    sys.exit("startup_time: the test server did not start")


def one_run(build, env, extra, verbose):
    client = os.path.join(build, "client/skarnvald")
    t0 = time.monotonic()
    proc = subprocess.Popen([client, "--seconds", "3", *extra], stderr=subprocess.PIPE, text=True, env=env,
                            cwd=ROOT)
    stamps = {}
    for line in proc.stderr:
        now = (time.monotonic() - t0) * 1000
        if verbose:
            print("%8.1f ms %s" % (now, line.rstrip()))
        for mark in ("starting", "Start-up: connecting", "Start-up: signed in"):
            if mark in line and mark not in stamps:
                stamps[mark] = now
        if "Start-up: connecting" in stamps:
            proc.terminate()
    proc.wait()
    return stamps


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(ROOT, "build/default"))
    parser.add_argument("--transcript", default=os.path.join(ROOT, "tools/test_server/testdata/startup.json"))
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--verbose", action="store_true", help="print every log line with its time")
    parser.add_argument("client_args", nargs="*")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="skv-startup.") as folder:
        server, info = start_server(args.build, args.transcript, folder)
        try:
            times = []
            for run in range(args.runs):
                env = dict(os.environ)
                env.update({
                    "SKV_API_URL": info["https_url"] + "/api",
                    "SKV_CONNECTIVITY_CHECK_URL": info["https_url"] + "/generate_204",
                    "SKV_EXTRA_CA_FILE": info["ca_file"],
                    "XDG_DATA_HOME": os.path.join(folder, "data%d" % run),
                    "XDG_CACHE_HOME": os.path.join(folder, "cache"),
                })
                if args.window:
                    env.setdefault("SDL_VIDEODRIVER", "offscreen")
                extra = list(args.client_args) + ([] if args.window else ["--headless"])
                stamps = one_run(args.build, env, extra, args.verbose)
                if "Start-up: connecting" not in stamps:
                    print("run %d: no connecting page (%s)" % (run + 1, stamps))
                    continue
                times.append(stamps["Start-up: connecting"])
                print("run %d: first log line %.1f ms, connecting page %.1f ms" %
                      (run + 1, stamps.get("starting", float("nan")), stamps["Start-up: connecting"]))
            if times:
                print("median to the connecting page: %.1f ms over %d runs" % (statistics.median(times), len(times)))
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
