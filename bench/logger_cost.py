#!/usr/bin/env python3
"""vantrel-log's cost while it logs, beside its floor in the same run.

Two meter simulators play the same scenario at 2 frames a second, each on a pseudo-terminal of its own;
vantrel-log logs from one and a bare QSerialPort reader drops what comes on the other, side by side, so
both see the same machine. After a warm-up (start-up is not logging), the processor time each spends
over a fixed stretch is read from its process CPU clock (nanoseconds; /proc/<pid>/stat counts only in
clock ticks, coarser than the reader's whole cost), and the resident size at its end from
/proc/<pid>/status.

Usage: logger_cost.py BIN_DIR BARE_READER [SECONDS]
Prints Google Benchmark's JSON shape: one entry for each figure and its peer.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

from meter_streams import RATE, cpu_seconds, end_all, simulator

WARM_UP_S = 3


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} for {pid}")


def main():
    bin_dir, reader = sys.argv[1], sys.argv[2]
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 25
    procs = []
    try:
        sim_log, pty_log = simulator(bin_dir)
        sim_bare, pty_bare = simulator(bin_dir)
        procs += [sim_log, sim_bare]
        lines = tempfile.TemporaryFile()
        # What it says on standard error is kept, to be shown if it ends early.
        said = tempfile.TemporaryFile()
        logger = subprocess.Popen([os.path.join(bin_dir, "vantrel-log"), "--port", pty_log], stdout=lines,
                                  stderr=said)
        bare = subprocess.Popen([reader, pty_bare], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs += [logger, bare]
        time.sleep(WARM_UP_S)
        start = {p.pid: cpu_seconds(p.pid) for p in (logger, bare)}
        lines.seek(0)
        logged_before = lines.read().count(b"\n")
        time.sleep(seconds)
        figures = {}
        for name, p in (("vantrel-log", logger), ("bare reader", bare)):
            if p.poll() is not None:
                said.seek(0)
                why = said.read().decode(errors="replace").strip() if p is logger else ""
                raise RuntimeError(f"{name} ended early with status {p.returncode}: {why}")
            figures[name] = {
                "cpu_ms": (cpu_seconds(p.pid) - start[p.pid]) * 1e3,
                "rss_MiB": status_kib(p.pid, "VmRSS") / 1024,
                "peak_rss_MiB": status_kib(p.pid, "VmHWM") / 1024,
            }
        # A logger that logged nothing would cost little for the wrong reason.
        lines.seek(0)
        samples = lines.read().count(b"\n") - logged_before
        if samples < seconds - 2:
            raise RuntimeError(f"vantrel-log logged about {samples} samples in {seconds} s")
    finally:
        end_all(procs)

    benchmarks = []
    for what, counter in (("CPU over", "cpu_ms"), ("RSS after", "rss_MiB"), ("peak RSS over", "peak_rss_MiB")):
        for name in ("vantrel-log", "bare reader"):
            benchmarks.append({"name": f"{name} {what} {seconds} s at {RATE} frames/s", counter: figures[name][counter]})
    print(json.dumps({"benchmarks": benchmarks}))


if __name__ == "__main__":
    main()
