#!/usr/bin/env python3
"""The table of scripts/bench: every figure beside its peer, measured in the same run, their ratio and its
spread, and the machine's load while each was measured.

Usage: bench_table.py [--markdown] MACHINE FILE...
Each FILE is Google Benchmark JSON output, or the same shape written by scripts/bench for the figures
measured outside Google Benchmark (start-up, idle CPU, vantrel-log's logging). A FILE.load beside a
FILE.json holds the one-minute load average as its step began.

A figure is the median of its repetitions (several entries of one name, or one entry with "low" and
"high"); the ratio is that of the medians, and its spread runs from the lowest figure over the highest
peer to the highest figure over the lowest peer, so that it never looks better than the runs were.
"""
import json
import os
import re
import statistics
import sys

# figure, its peer, how each is read, and what the figure is compared with (one line per row).
# A reading is "time" (real time per iteration), "cpu" (processor time of the whole process per
# iteration), "item" (per item processed) or the name of a counter.
ROWS = [
    ("start-up/vantrel", "start-up/text window", "time", "a bare QMainWindow shown maximized with one label of text, launch to the last paint of its first frame under Xvfb and openbox, the two alternating (goal <= 1.1)"),
    ("start-up/vantrel", "start-up/bare window", "time", "the same window without the label, the same way"),
    ("start-up/text window", "start-up/bare window", "time", "the empty bare window: what one label of text costs by itself"),
    ("BM_WindowStartUp", "BM_BareWindowStartUp", "time", "building a bare QMainWindow, off screen"),
    ("BM_FrameSearchAndDecode", "BM_FrameSearch", "item", "the frame search alone over the same stream (goal <= 2)"),
    ("BM_FrameThroughSerialLink", "BM_FrameThroughRawPty", "item", "the same frame through the same pseudo-terminal with poll() and read()"),
    ("BM_FrameToLcdAndGauge", "BM_FrameSearchAndDecode", "item", "the search and decoding of one chunk: what the LCD and the gauge add"),
    ("BM_OneSample/200", "BM_OneSample/0", "time", "the same sample with no block logged yet: no growth with the log"),
    ("BM_OneSample/430", "BM_OneSample/0", "time", "the same sample with no block logged yet: no growth with the log"),
    ("BM_LoggingHour/1", "BM_LoggingHour/0", "cpu", "the same hour at 1 s through the whole window without the record of the run: the window's CPU"),
    ("BM_LoggingHour/1", "BM_LoggingHour/0", "bytes_per_hour", "the bytes written in the same hour without the record of the run"),
    ("BM_LoggingHour/1", "BM_LoggingHour/0", "syncs_per_hour", "the syncs in the same hour without the record of the run (none)"),
    ("BM_StartUpTakingUp/432000", "BM_StartUpTakingUp/0", "time", "the same start-up in an empty folder: what taking up a full buffer's run adds, to the first frame painted"),
    ("BM_WindowSample/1000", "BM_TunedPlotSample/1000", "cpu", "processor time of one logged sample through the whole window (frame, tick, log box, memory bar, graph redrawn) at 1,000 samples, beside a plain QCustomPlot of the graph's size, shown, holding as many points, keeping its own min/max, given one point and redrawn the same way (goal <= 1.0)"),
    ("BM_WindowSample/430000", "BM_TunedPlotSample/430000", "cpu", "the same at 430,000 samples, beside the same plain plot holding 430,000 points (goal <= 0.5)"),
    ("BM_WindowSample/430000", "BM_WindowSample/1000", "cpu", "the window's own sample at 1,000 samples: growth with the log (goal <= 1.3)"),
    ("BM_PageDown", "BM_PlainTextPage", "time", "Page Down at a full buffer to the page painted, beside the same 1000 lines set into a plain QPlainTextEdit of the log box's size and painted"),
    ("BM_ReadPage", "BM_ReadPageBytes", "time", "reading the page's 8000 bytes alone"),
    ("BM_ExportFullBuffer", "BM_FwriteTextExport", "time", "a plain fwrite + fsync of the same bytes from memory: the text export of 432,000 samples (goal <= 2)"),
    ("BM_ExportCsvFullBuffer", "BM_FwriteCsvExport", "time", "a plain fwrite + fsync of the same bytes from memory: the CSV export of 432,000 samples (goal <= 2)"),
    ("BM_ExportFullBuffer", "BM_WriteExportBytes", "time", "the same bytes written from memory a block at a time through a QSaveFile (synced at commit)"),
    ("BM_ExportFullBuffer", "BM_CopyFileOfExportSize", "time", "a plain copy of a file of the export's size through a QSaveFile"),
    ("BM_AppendAndReplot/1000", "BM_PlainAppendAndReplot/1000", "time", "a plain QCustomPlot calling rescaleAxes at each append, 1,000 points"),
    ("BM_AppendAndReplot/432000", "BM_PlainAppendAndReplot/432000", "time", "the same plain QCustomPlot, 432,000 points"),
    ("BM_AppendAndReplot/1000", "BM_TunedAppendAndReplot/1000", "time", "a tuned plain QCustomPlot keeping its own min/max (no rescaleAxes), 1,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/10000", "BM_TunedAppendAndReplot/10000", "time", "the tuned plain QCustomPlot, 10,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/100000", "BM_TunedAppendAndReplot/100000", "time", "the tuned plain QCustomPlot, 100,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/432000", "BM_TunedAppendAndReplot/432000", "time", "the tuned plain QCustomPlot, 432,000 points (goal <= 0.5)"),
    ("BM_Redraw/1000/1", "BM_Redraw/1000/0", "time", "the same redraw at 1,000 points with both cursors shown (Cursor mode, where the note is shown) without the statistics note (goal <= 1.2)"),
    ("BM_Redraw/432000/1", "BM_Redraw/432000/0", "time", "the same redraw at 432,000 points with both cursors shown, without the statistics note"),
    ("BM_CursorStatistics/1000", "BM_Redraw/1000/0", "time", "a redraw in Cursor mode at 1,000 points: the statistics' own work at each sample or cursor move"),
    ("BM_CursorStatistics/432000", "BM_Redraw/432000/0", "time", "a redraw in Cursor mode at 432,000 points: the statistics' own work at each sample or cursor move"),
    ("BM_PanReplot", "BM_PlainPanReplot", "time", "a plain QCustomPlot panned over the same 432,000 points"),
    ("BM_CursorMove", "BM_PlainAppendAndReplot/432000", "time", "a plain QCustomPlot's redraw at 432,000 points"),
    ("BM_EnvelopeView", "BM_PlainAppendAndReplot/432000", "time", "a plain QCustomPlot's redraw at 432,000 points: the reduction's share"),
    ("BM_WindowMemoryAtFullBuffer", "BM_WindowMemoryAtFullBuffer", ("resident_MB", "values_MB"), "the raw size of the values (8 bytes each): the whole window's resident growth from the first block logged to a full buffer, logging through the real tick, in a process of its own (goal <= 1.5)"),
    ("BM_MemoryAtFullBuffer", "BM_MemoryAtFullBuffer", ("resident_MB", "values_MB"), "the raw size of the 432,000 values: the graph alone given them, in a process of its own"),
    ("idle/vantrel", "idle/bare reader", "cpu_percent", "a bare shown QMainWindow reading and dropping the same pseudo-terminal stream with QSerialPort, side by side on a second simulator, 60 s after a warm-up (goal <= 3)"),
    ("idle/vantrel", "idle/plain plot", "cpu_percent", "the same bare window with a plain QCustomPlot of the graph's size (1760 x 840) given a point, refitted and redrawn each second, side by side on a third simulator: what redrawing a chart once a sample costs by itself"),
    ("idle/plain plot", "idle/bare reader", "cpu_percent", "the bare reader: what the plain plot's redraw once a second costs by itself above the floor"),
    ("vantrel-log CPU over 25 s at 2 frames/s", "bare reader CPU over 25 s at 2 frames/s", "cpu_ms", "a bare QtCore program reading and dropping the same stream with QSerialPort, side by side on a second simulator"),
    ("vantrel-log RSS after 25 s at 2 frames/s", "bare reader RSS after 25 s at 2 frames/s", "rss_MiB", "the same bare QSerialPort reader's resident size"),
    ("vantrel-log peak RSS over 25 s at 2 frames/s", "bare reader peak RSS over 25 s at 2 frames/s", "peak_rss_MiB", "the same bare QSerialPort reader's peak resident size"),
]

UNIT_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(files):
    """Every figure by name: its entries (one a repetition) and the highest load they were measured at."""
    runs = {}
    for path in files:
        with open(path) as f:
            text = f.read().strip()
        if not text:
            continue
        machine_load = None
        load_path = os.path.splitext(path)[0] + ".load"
        if os.path.exists(load_path):
            with open(load_path) as f:
                machine_load = float(f.read().strip() or 0)
        for b in json.loads(text)["benchmarks"]:
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            name = re.sub(r"/(iterations:\d+|real_time|process_time|repeats:\d+)", "", b.get("run_name", b["name"]))
            entry = runs.setdefault(name, {"entries": [], "load": None})
            entry["entries"].append(b)
            if machine_load is not None:
                entry["load"] = max(entry["load"] or 0, machine_load)
    return runs


def value_of(b, how):
    if how in ("time", "cpu", "item"):
        ns = b["cpu_time" if how == "cpu" else "real_time"] * UNIT_NS[b.get("time_unit", "ns")]
        if how == "item" and b.get("items_per_second"):
            ns = 1e9 / b["items_per_second"]
        return ns
    return float(b[how])


def reading(run, how):
    """A figure as (median, lowest, highest, text): times in nanoseconds, counters as they are."""
    entries = run["entries"]
    values = [value_of(b, how) for b in entries]
    low, high = min(values), max(values)
    if len(entries) == 1 and "low" in entries[0] and how == "time":
        scale = UNIT_NS[entries[0].get("time_unit", "ns")]
        low, high = entries[0]["low"] * scale, entries[0]["high"] * scale
    median = statistics.median(values)
    if how in ("time", "cpu", "item"):
        text = human_time(median) + {"item": " per item", "cpu": " CPU"}.get(how, "")
    else:
        text = f"{median:.3g} {unit_of(how)}"
    return median, low, high, text


def unit_of(counter):
    return {"resident_MB": "MiB", "values_MB": "MiB", "cpu_percent": "% of a core", "cpu_ms": "ms",
            "rss_MiB": "MiB", "peak_rss_MiB": "MiB"}.get(counter, counter)


def human_time(ns):
    ns = float(f"{ns:.3g}")  # rounded first: 999.6 us is "1 ms", not "1e+03 us"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    args = sys.argv[1:]
    markdown = bool(args) and args[0] == "--markdown"
    if markdown:
        args = args[1:]
    machine, files = args[0], args[1:]
    runs = load(files)
    table = []
    for figure, peer, how, what in ROWS:
        fhow, phow = how if isinstance(how, tuple) else (how, how)
        if figure not in runs or peer not in runs:
            continue
        fv, flo, fhi, ftext = reading(runs[figure], fhow)
        if "mallocs/frame" in runs[figure]["entries"][0]:
            ftext += f", {runs[figure]['entries'][0]['mallocs/frame']:.2g} mallocs a frame"
        pv, plo, phi, ptext = reading(runs[peer], phow)
        ratio = f"{fv / pv:.3g}" if pv else "?"
        if figure == peer:  # a counter beside another of the same runs: pair them run by run
            pairs = [value_of(b, fhow) / value_of(b, phow) for b in runs[figure]["entries"] if value_of(b, phow)]
            spread = f"{min(pairs):.3g}-{max(pairs):.3g}" if len(pairs) > 1 else "one run"
        elif len(runs[figure]["entries"]) + len(runs[peer]["entries"]) > 2 or flo != fhi or plo != phi:
            spread = f"{flo / phi:.3g}-{fhi / plo:.3g}" if plo and phi else "?"
        else:
            spread = "one run"
        loads = {runs[n]["load"] for n in (figure, peer) if runs[n]["load"] is not None}
        load_text = "/".join(f"{v:.1f}" for v in sorted(loads)) or "?"
        table.append((figure, ftext, ptext, ratio, spread, load_text, what))
    print(f"Measured on: {machine}")
    if markdown:
        print()
        print("| figure | value | peer | ratio | spread | load | compared with |")
        print("|---|---|---|---|---|---|---|")
        for row in table:
            print("| " + " | ".join(row) + " |")
    else:
        for figure, ftext, ptext, ratio, spread, load_text, what in table:
            print(f"{figure:30} {ftext:>16} {ptext:>16} {ratio:>6}x {spread:>12} {load_text:>9}  {what}")


if __name__ == "__main__":
    main()
