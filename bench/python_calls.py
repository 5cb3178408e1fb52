#!/usr/bin/python3
"""Calls per second through the Python module (ctypes over libvm003.so) against the same
calls through `vm003 host` (one JSON request a line over a pipe), in one run.

    bench/python_calls.py BUILD_DIR [--calls N]

Each way makes N calls of each member below on one object: a request waits for its
answer before the next goes out, as a host program calls. The host is also timed with
every request written at once and the answers read after (pipelined), its best case.
VM003_BENCH_TINY=1 makes N 200 (the figures then mean nothing).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

CALLS = [("TxtL", ["AB", 4]), ("NumToText", [1234.56]), ("AmountInWords", ["123456.78"])]


def python_rate(build, member, args, count):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "python"))
    os.environ["VM003_LIBRARY_DIR"] = os.path.join(build, "src", "capi")
    import vm003

    c = vm003.create("VM003.Class1")
    call = getattr(c, member)
    call(*args)
    start = time.perf_counter()
    for _ in range(count):
        call(*args)
    return count / (time.perf_counter() - start)


def host_rate(build, member, args, count, pipelined):
    host = subprocess.Popen([os.path.join(build, "src", "cli", "vm003"), "host", "--headless"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    host.stdin.write(json.dumps({"op": "create", "progid": "VM003.Class1"}) + "\n")
    host.stdin.flush()
    object_id = json.loads(host.stdout.readline())["object"]
    request = json.dumps({"op": "call", "object": object_id, "member": member, "args": args}) + "\n"
    start = time.perf_counter()
    if pipelined:
        # Written from a thread of its own: the answers fill the pipe back while the
        # requests still go out.
        writer = threading.Thread(target=lambda: (host.stdin.write(request * count), host.stdin.flush()))
        writer.start()
        for _ in range(count):
            assert json.loads(host.stdout.readline())["ok"]
        writer.join()
    else:
        for _ in range(count):
            host.stdin.write(request)
            host.stdin.flush()
            assert json.loads(host.stdout.readline())["ok"]
    elapsed = time.perf_counter() - start
    host.stdin.close()
    host.wait()
    return count / elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder (with src/cli/vm003 and src/capi/libvm003.so)")
    parser.add_argument("--calls", type=int, default=200 if os.environ.get("VM003_BENCH_TINY") else 100_000)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    with tempfile.TemporaryDirectory() as root:
        os.environ["VM003_ROOT"] = root
        os.environ.pop("DISPLAY", None)
        os.environ.pop("WAYLAND_DISPLAY", None)
        print("%-14s %14s %14s %18s %8s" % ("member", "python/s", "host/s", "host pipelined/s", "ratio"))
        for member, args in CALLS:
            python = python_rate(build, member, args, options.calls)
            host = host_rate(build, member, args, options.calls, pipelined=False)
            pipelined = host_rate(build, member, args, options.calls, pipelined=True)
            print("%-14s %14.0f %14.0f %18.0f %8.1f" % (member, python, host, pipelined, python / host))
    print("ratio: Python calls per second over the host's, one request at a time (%d calls each)" % options.calls)


if __name__ == "__main__":
    main()
