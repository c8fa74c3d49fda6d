#!/usr/bin/env python3
"""The table of scripts/bench: every figure beside its peer, measured in the same run, and their ratio.

Usage: bench_table.py [--markdown] MACHINE FILE...
Each FILE is Google Benchmark JSON output, or the same shape written by scripts/bench for the figures
measured outside Google Benchmark (start-up, idle CPU, the five-day run, vantrel-log's logging).
"""
import json
import sys

# figure, its peer, how each is read, and what the figure is compared with (one line per row).
# A reading is "time" (per iteration), "cpu" (the process' CPU per iteration), "item" (per item processed)
# or the name of a counter.
ROWS = [
    ("start-up/vantrel", "start-up/bare window", "time", "a bare QMainWindow shown maximized, launch to viewable window under Xvfb and openbox (goal <= 1.1)"),
    ("start-up/vantrel", "start-up/text window", "time", "the same bare window with one label of text: the floor of a first frame that shows text, in the same alternating runs"),
    ("start-up/text window", "start-up/bare window", "time", "the empty bare window: what one label of text costs by itself before the map"),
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
    ("BM_ReadPage", "BM_ReadPageBytes", "time", "reading the page's 8000 bytes alone"),
    ("BM_ExportFullBuffer", "BM_FwriteTextExport", "time", "a plain fwrite + fsync of the same bytes from memory: the text export of 432,000 samples (goal <= 2)"),
    ("BM_ExportCsvFullBuffer", "BM_FwriteCsvExport", "time", "a plain fwrite + fsync of the same bytes from memory: the CSV export of 432,000 samples (goal <= 2)"),
    ("BM_ExportFullBuffer", "BM_WriteExportBytes", "time", "the same bytes written from memory a block at a time through a QSaveFile (synced at commit)"),
    ("BM_ExportFullBuffer", "BM_CopyFileOfExportSize", "time", "a plain copy of a file of the export's size through a QSaveFile"),
    ("BM_AppendAndReplot/1000", "BM_PlainAppendAndReplot/1000", "time", "a plain QCustomPlot, 1,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/10000", "BM_PlainAppendAndReplot/10000", "time", "a plain QCustomPlot, 10,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/100000", "BM_PlainAppendAndReplot/100000", "time", "a plain QCustomPlot, 100,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/432000", "BM_PlainAppendAndReplot/432000", "time", "a plain QCustomPlot, 432,000 points (goal <= 0.5)"),
    ("BM_AppendAndReplot/1000", "BM_TunedAppendAndReplot/1000", "time", "a tuned plain QCustomPlot keeping its own min/max (no rescaleAxes), 1,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/10000", "BM_TunedAppendAndReplot/10000", "time", "the tuned plain QCustomPlot, 10,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/100000", "BM_TunedAppendAndReplot/100000", "time", "the tuned plain QCustomPlot, 100,000 points (goal <= 1.0)"),
    ("BM_AppendAndReplot/432000", "BM_TunedAppendAndReplot/432000", "time", "the tuned plain QCustomPlot, 432,000 points (goal <= 0.5)"),
    ("BM_Redraw/1000/1", "BM_Redraw/1000/0", "time", "the same redraw at 1,000 points without the cursor statistics note (goal <= 1.2)"),
    ("BM_Redraw/432000/1", "BM_Redraw/432000/0", "time", "the same redraw at 432,000 points without the cursor statistics note"),
    ("BM_CursorStatistics/1000", "BM_Redraw/1000/0", "time", "a redraw at 1,000 points: the statistics' own work at each sample or cursor move"),
    ("BM_CursorStatistics/432000", "BM_Redraw/432000/0", "time", "a redraw at 432,000 points: the statistics' own work at each sample or cursor move"),
    ("BM_PanReplot", "BM_PlainPanReplot", "time", "a plain QCustomPlot panned over the same 432,000 points"),
    ("BM_CursorMove", "BM_PlainAppendAndReplot/432000", "time", "a plain QCustomPlot's redraw at 432,000 points"),
    ("BM_EnvelopeView", "BM_PlainAppendAndReplot/432000", "time", "a plain QCustomPlot's redraw at 432,000 points: the reduction's share"),
    ("BM_MemoryAtFullBuffer", "BM_MemoryAtFullBuffer", ("resident_MB", "values_MB"), "the raw size of the 432,000 values (8 bytes each), in a process of its own"),
    ("idle/vantrel", "idle/bare reader", "cpu_percent", "a bare shown QMainWindow reading and dropping the same pseudo-terminal stream with QSerialPort, side by side on a second simulator, 60 s after a warm-up (goal <= 3)"),
    ("idle/vantrel", "idle/plain plot", "cpu_percent", "the same bare window with a plain QCustomPlot of the graph's size (1760 x 840) given a point, refitted and redrawn each second, side by side on a third simulator: what redrawing a chart once a sample costs by itself"),
    ("idle/plain plot", "idle/bare reader", "cpu_percent", "the bare reader: what the plain plot's redraw once a second costs by itself above the floor"),
    ("vantrel-log CPU over 25 s at 2 frames/s", "bare reader CPU over 25 s at 2 frames/s", "cpu_ms", "a bare QtCore program reading and dropping the same stream with QSerialPort, side by side on a second simulator"),
    ("vantrel-log RSS after 25 s at 2 frames/s", "bare reader RSS after 25 s at 2 frames/s", "rss_MiB", "the same bare QSerialPort reader's resident size"),
    ("vantrel-log peak RSS over 25 s at 2 frames/s", "bare reader peak RSS over 25 s at 2 frames/s", "peak_rss_MiB", "the same bare QSerialPort reader's peak resident size"),
    ("five-day run", "five-day run", ("growth_MiB", "records_MiB"), "the 432,000 records' own size: resident growth after the first 1000 samples"),
]

UNIT_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(files):
    runs = {}
    for path in files:
        with open(path) as f:
            text = f.read().strip()
        if not text:
            continue
        for b in json.loads(text)["benchmarks"]:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"]) if b.get("run_type") == "aggregate" else b["name"]
            name = name.replace("/iterations:1", "").replace("/real_time", "").replace("/process_time", "")
            if b.get("error_occurred"):
                continue
            runs[name] = b
    return runs


def reading(b, how):
    """A figure as (value, text): times in nanoseconds, counters as they are."""
    if how == "cpu":
        ns = b["cpu_time"] * UNIT_NS[b.get("time_unit", "ns")]
        return ns, human_time(ns) + " of CPU"
    if how in ("time", "item"):
        ns = b["real_time"] * UNIT_NS[b.get("time_unit", "ns")]
        if how == "item" and b.get("items_per_second"):
            ns = 1e9 / b["items_per_second"]
        return ns, human_time(ns) + (" per item" if how == "item" else "")
    v = float(b[how])
    return v, f"{v:.3g} {unit_of(how)}"


def unit_of(counter):
    return {"resident_MB": "MiB", "values_MB": "MiB", "growth_MiB": "MiB", "records_MiB": "MiB",
            "cpu_percent": "% of a core", "cpu_ms": "ms", "rss_MiB": "MiB", "peak_rss_MiB": "MiB"}.get(counter, counter)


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
        fv, ftext = reading(runs[figure], fhow)
        if "mallocs/frame" in runs[figure]:
            ftext += f", {runs[figure]['mallocs/frame']:.2g} mallocs a frame"
        pv, ptext = reading(runs[peer], phow)
        ratio = f"{fv / pv:.3g}" if pv else "?"
        table.append((figure, ftext, ptext, ratio, what))
    print(f"Measured on: {machine}")
    if markdown:
        print()
        print("| figure | value | peer | ratio | compared with |")
        print("|---|---|---|---|---|")
        for row in table:
            print("| " + " | ".join(row) + " |")
    else:
        for figure, ftext, ptext, ratio, what in table:
            print(f"{figure:34} {ftext:>20} {ptext:>20} {ratio:>6}x  {what}")


if __name__ == "__main__":
    main()
