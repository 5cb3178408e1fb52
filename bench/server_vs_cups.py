#!/usr/bin/env python3
"""The print server against CUPS on the same machine, run by bench/server_vs_cups.sh
inside a private cupsd (scripts/cups-test.sh --jobs: CUPS_SERVER names it and
VM003_TEST_JOBS is the folder where its printer, a socket listener, leaves each job as a
file, as cups-pdf leaves a PDF per job).

- Delay: the median time from the last byte of the sample bill to its PDF, 20 bills one
  after another: to the server's raw socket until the PDF is in its archive; with `lp` to
  a CUPS queue of the Generic PDF printer (texttopdf) until the PDF reaches its printer.
- Throughput: jobs per second with 20 senders at once, the same way.
- Memory: the server's resident size after each tenth of JOBS jobs (default 10,000;
  VM003_BENCH_TINY=1 takes 200), to see that it stays flat.
A benchmark, not a test: exits 0 whatever the figures.
Usage: server_vs_cups.py VM003"""
import glob
import os
import random
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

vm003 = sys.argv[1]
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
bill = open(os.path.join(repo, "examples", "sample-bill.prn"), "rb").read()
tiny = bool(os.environ.get("VM003_BENCH_TINY"))
total_jobs = 200 if tiny else int(os.environ.get("VM003_BENCH_JOBS", "10000"))
bills = 3 if tiny else 20
cups_jobs = 20 if tiny else 40
jobs_folder = os.environ["VM003_TEST_JOBS"]
work = tempfile.mkdtemp()


def free_port(count=1):
    while True:
        first = random.randint(20000, 60000)
        sockets = []
        try:
            for port in range(first, first + count):
                s = socket.socket()
                s.bind(("127.0.0.1", port))
                sockets.append(s)
            return first
        except OSError:
            pass
        finally:
            for s in sockets:
                s.close()


def count(pattern):
    return len(glob.glob(pattern))


def wait_for(pattern, n, limit=600):
    end = time.monotonic() + limit
    while count(pattern) < n:
        if time.monotonic() > end:
            raise SystemExit(f"gave up waiting for {n} files {pattern}")
        time.sleep(0.002)
    return time.monotonic()


def rss_kb(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def send_raw(port, data):
    with socket.create_connection(("127.0.0.1", port)) as c:
        c.sendall(data)
        c.shutdown(socket.SHUT_WR)
        c.recv(1)


def in_parallel(senders, jobs_each, send):
    threads = [threading.Thread(target=lambda: [send() for _ in range(jobs_each)]) for _ in range(senders)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


# --- the server
port, raw = free_port(), free_port(2)
state = os.path.join(work, "state")
server = subprocess.Popen([vm003, "server", "--listen", "127.0.0.1", "--port", str(port), "--raw-port", str(raw),
                           "--state", state, "--log-level", "warn"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
server.stdout.readline()
time.sleep(1)
pdfs = os.path.join(state, "archive", "*.pdf")
delays = []
for n in range(bills):
    send_raw(raw, bill)
    sent = time.monotonic()
    delays.append(wait_for(pdfs, n + 1) - sent)
server_delay = statistics.median(delays)

memory = [rss_kb(server.pid)]
done = count(pdfs)
start = time.monotonic()
first_batch = None
for tenth in range(10):
    in_parallel(20, total_jobs // 200, lambda: send_raw(raw, bill))
    done += 20 * (total_jobs // 200)
    wait_for(pdfs, done)
    if first_batch is None:
        first_batch = (20 * (total_jobs // 200)) / (time.monotonic() - start)
    memory.append(rss_kb(server.pid))
server_rate = first_batch
server.terminate()
server.wait()
print(f"server: bill to PDF, median of {bills}: {server_delay * 1000:.0f} ms;"
      f" {server_rate:.1f} jobs per second with 20 senders", flush=True)
print(f"server memory over {total_jobs} jobs, MB after each tenth: "
      + " ".join(f"{kb / 1024:.1f}" for kb in memory), flush=True)

# --- CUPS: the Generic PDF printer (texttopdf), to the same kind of printer.
device = subprocess.run(["lpstat", "-v", "vm003-raw"], capture_output=True, text=True).stdout.split()[-1]
subprocess.run(["lpadmin", "-p", "pdfq", "-E", "-v", device, "-P",
                "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"], check=True)
bill_file = os.path.join(work, "bill.txt")
open(bill_file, "wb").write(bill)
arrived = os.path.join(jobs_folder, "*.bin")
cups_delays = []
for n in range(bills):
    before = count(arrived)
    subprocess.run(["lp", "-d", "pdfq", "-o", "document-format=text/plain", bill_file], check=True,
                   stdout=subprocess.DEVNULL)
    sent = time.monotonic()
    cups_delays.append(wait_for(arrived, before + 1) - sent)
cups_delay = statistics.median(cups_delays)
before = count(arrived)
start = time.monotonic()
in_parallel(20, cups_jobs // 20, lambda: subprocess.run(
    ["lp", "-d", "pdfq", "-o", "document-format=text/plain", bill_file], stdout=subprocess.DEVNULL))
wait_for(arrived, before + cups_jobs)
cups_rate = cups_jobs / (time.monotonic() - start)

print(f"bill to PDF, median of {bills}: server {server_delay * 1000:.0f} ms, CUPS texttopdf {cups_delay * 1000:.0f} ms"
      f" ({'meets' if server_delay <= cups_delay / 2 else 'misses'} the goal of at most half)")
print(f"jobs per second, 20 senders: server {server_rate:.1f} ({20 * (total_jobs // 200)} jobs),"
      f" CUPS {cups_rate:.1f} ({cups_jobs} jobs)")
