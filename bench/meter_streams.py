"""What the cost benchmarks share: meter simulators on pseudo-terminals of their own, and the processor
time another process has spent."""
import os
import subprocess
import time

RATE = "2"


def cpu_seconds(pid):
    # The process-wide CPU clock of another process: MAKE_PROCESS_CPUCLOCK(pid, CPUCLOCK_SCHED).
    # /proc/<pid>/stat counts only in clock ticks, coarser than a bare reader's whole cost.
    return time.clock_gettime(((~pid) << 3) | 2)


def simulator(bin_dir):
    """A meter simulator playing at RATE frames a second, and the pseudo-terminal it plays on."""
    sim = subprocess.Popen([os.path.join(bin_dir, "meter-sim"), "--rate", RATE], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    pty = sim.stdout.readline().strip()
    if not pty.startswith("/dev/"):
        sim.kill()
        raise RuntimeError("meter-sim gave no pseudo-terminal")
    return sim, pty


def end_all(procs):
    for p in reversed(procs):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
