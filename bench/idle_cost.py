#!/usr/bin/env python3
"""The window's cost while it logs, beside its floor in the same run.

Two meter simulators play the same scenario at 2 frames a second, each on a pseudo-terminal of its own.
A copy of the program in a folder of its own, its COM1 a link to the first, is started and Start given
as a user gives it (Ctrl+F5); a bare shown QMainWindow reads and drops what comes on the second. Both
run side by side under the X server this script is given, with a window manager, so both see the same
machine. A third window, the bare one with a plain QCustomPlot the size of the program's graph redrawn
every second, on a third simulator, shows what drawing a chart once a sample costs by itself. After a warm-up (start-up and the first replots are not logging), the processor time each
spends over a fixed stretch is read from its process CPU clock.

Usage: idle_cost.py BIN_DIR BARE_WINDOW PLOT_WINDOW [SECONDS]
Prints Google Benchmark's JSON shape: one entry for each figure and its peer.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from meter_streams import RATE, cpu_seconds, end_all, simulator

WARM_UP_S = 8


def window_of(pid, deadline_s=20):
    """The id of the process's viewable top-level window, once there is one."""
    end = time.monotonic() + deadline_s
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "Vantrel"],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.1)
    raise RuntimeError("the window did not show")


def holds(pid, device):
    """True while the process has `device` open."""
    folder = f"/proc/{pid}/fd"
    for fd in os.listdir(folder):
        try:
            if os.readlink(os.path.join(folder, fd)) == device:
                return True
        except OSError:
            pass
    return False


def main():
    bin_dir, bare_window, plot_window = sys.argv[1], sys.argv[2], sys.argv[3]
    seconds = int(sys.argv[4]) if len(sys.argv) > 4 else 60
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    procs = []
    folder = tempfile.mkdtemp()
    try:
        # A clean copy: default settings (COM1, 1 s sampling), an empty buffer.
        shutil.copytree(bin_dir, folder, dirs_exist_ok=True, symlinks=True)
        for stale in ("DEFAULT.CFG", "BUFFER.SWP", "BUFFER.SWP.lock", "COM1"):
            if os.path.lexists(os.path.join(folder, stale)):
                os.remove(os.path.join(folder, stale))
        sim_app, pty_app = simulator(bin_dir)
        sim_bare, pty_bare = simulator(bin_dir)
        sim_plot, pty_plot = simulator(bin_dir)
        procs += [sim_app, sim_bare, sim_plot]
        os.symlink(pty_app, os.path.join(folder, "COM1"))
        app = subprocess.Popen([os.path.join(folder, "vantrel")], cwd=folder, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(app)
        win = window_of(app.pid)
        subprocess.run(["xdotool", "windowactivate", "--sync", win], check=False, capture_output=True)
        subprocess.run(["xdotool", "key", "--window", win, "--clearmodifiers", "ctrl+F5"], check=True)
        bare = subprocess.Popen([bare_window, pty_bare], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        procs.append(bare)
        plot = subprocess.Popen([plot_window, pty_plot], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        procs.append(plot)
        time.sleep(WARM_UP_S)
        if not holds(app.pid, pty_app):
            raise RuntimeError("the window did not start: it does not hold the meter's port")
        start = {p.pid: cpu_seconds(p.pid) for p in (app, bare, plot)}
        time.sleep(seconds)
        figures = {}
        for name, p in (("vantrel", app), ("bare reader", bare), ("plain plot", plot)):
            if p.poll() is not None:
                raise RuntimeError(f"{name} ended early with status {p.returncode}")
            cpu_ms = (cpu_seconds(p.pid) - start[p.pid]) * 1e3
            figures[name] = {"cpu_ms": cpu_ms, "cpu_percent": cpu_ms / (10 * seconds)}
        # A window that never started would cost little for the wrong reason: Start opens the link.
        if not holds(app.pid, pty_app):
            raise RuntimeError("the window did not start: it does not hold the meter's port")
    finally:
        end_all(procs)
        shutil.rmtree(folder, ignore_errors=True)

    print(json.dumps({"benchmarks": [
        {"name": f"idle/{name}", "cpu_percent": f["cpu_percent"], "cpu_ms": f["cpu_ms"], "seconds": seconds}
        for name, f in figures.items()]}))


if __name__ == "__main__":
    main()
