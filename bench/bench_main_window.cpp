// Cost of the window's live path: one received frame through the frame search, the decoding, the LCD
// and the gauge; building the whole window as start-up does, beside building a bare QMainWindow; one
// logged sample through the whole window at a small and at a full buffer, beside a plain plot of the
// graph's size given one point; and Page Down at a full buffer, beside the same lines set into a plain
// text box.
#include "datalog/page_reader.h"
#include "datalog/sample_buffer.h"
#include "graph/widgets/graph_widget.h"
#include "panel.h"
#include "widget_bench_main.h"
#include "window_rig.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

using namespace vantrel;

namespace {

void BM_FrameToLcdAndGauge(benchmark::State &state)
{
    WindowRig rig;
    rig.window->show();
    rig.window->START_ACQUISITION();
    // Alternating readings, so every label and the gauge target change each time.
    const QByteArray frames[2] = {encodeFrame(WindowRig::volts("1.234")), encodeFrame(WindowRig::volts("3.999"))};
    int i = 0;
    for (auto _ : state)
        rig.link.feed(frames[i++ & 1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameToLcdAndGauge);

void BM_WindowStartUp(benchmark::State &state)
{
    QTemporaryDir dir;
    FakeSerialLink link;
    ScriptedDialogs dialogs;
    FakeClock clock;
    for (auto _ : state) {
        MainWindow window(dir.path(), &link, &dialogs, &clock);
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_WindowStartUp)->Unit(benchmark::kMillisecond);

void BM_BareWindowStartUp(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_BareWindowStartUp)->Unit(benchmark::kMillisecond);

// The window at the size of a maximized window on a 1920 x 1080 screen, as the idle figure shows it.
void showWindow(WindowRig &rig)
{
    rig.window->resize(1920, 1040);
    rig.window->show();
    QApplication::processEvents();
}

// One logged sample as the program makes it: a frame from the meter, the sample timer's tick, and the
// events that follow it (the graph's queued redraw, the log box and the memory bar painted).
void logSample(WindowRig &rig, int n)
{
    rig.send(WindowRig::volts(n % 2 ? "1.234" : "3.999"));
    rig.window->sampleTimerTickForTest();
    rig.clock.advance(1);
    QApplication::processEvents();
    QApplication::processEvents();
}

SampleRecord recordFor(qint64 n)
{
    SampleRecord r;
    r.bytes = {std::uint8_t(n / 3600 % 24), std::uint8_t(n / 60 % 60), std::uint8_t(n % 60), 2, 12, 34, 0, 0};
    return r;
}

// The window with `count` samples logged: the first through the window, so that the graph and the
// session know the function; the rest put straight into the buffer file and the graph, as logging would
// leave them, for a full buffer logged second by second would take minutes of setting up.
void logUpTo(WindowRig &rig, int count)
{
    rig.window->START_ACQUISITION();
    logSample(rig, 0);
    SampleBuffer &buffer = rig.window->sampleBufferForTest();
    auto *graph = panel<GraphWidget>(*rig.window, "GRAPH_CWGraph");
    for (int n = 1; n < count; ++n) {
        STORE_SAMPLE(buffer, recordFor(n));
        graph->appendValue(n % 2 ? 1.234 : 3.999, -3);
    }
    QApplication::processEvents();
}

QSize windowGraphSize()
{
    static const QSize size = [] {
        WindowRig rig;
        showWindow(rig);
        return panel<GraphWidget>(*rig.window, "GRAPH_CWGraph")->plot()->size();
    }();
    return size;
}

// Few enough iterations that three repetitions at 430,000 stay short of a full buffer.
constexpr int kSampleIterations = 300;

void BM_WindowSample(benchmark::State &state)
{
    WindowRig rig;
    showWindow(rig);
    logUpTo(rig, int(state.range(0)));
    auto *graph = panel<GraphWidget>(*rig.window, "GRAPH_CWGraph");
    const int before = graph->pointCount();
    int n = int(state.range(0));
    for (auto _ : state)
        logSample(rig, n++);
    if (graph->pointCount() != before + int(state.iterations()))
        state.SkipWithError("the graph did not get every sample");
}
BENCHMARK(BM_WindowSample)
    ->Arg(1000)
    ->Arg(430000)
    ->Iterations(kSampleIterations)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The yardstick: a plain QCustomPlot of the window's graph size, shown, holding the same number of
// points and keeping its own minimum and maximum; each sample one point added, both axes set, a queued
// redraw and the same events handled.
void BM_TunedPlotSample(benchmark::State &state)
{
    const int count = int(state.range(0));
    QCustomPlot plot;
    QCPGraph *graph = plot.addGraph();
    plot.resize(windowGraphSize());
    plot.show();
    QVector<double> keys(count);
    QVector<double> values(count);
    for (int i = 0; i < count; ++i) {
        keys[i] = i;
        values[i] = i % 2 ? 1.234 : 3.999;
    }
    graph->setData(keys, values, true);
    QCPRange range(1.234, 3.999);
    QApplication::processEvents();
    int i = count;
    for (auto _ : state) {
        const double v = i % 2 ? 1.234 : 3.999;
        graph->addData(i, v);
        range.expand(v);
        plot.xAxis->setRange(0, i++);
        plot.yAxis->setRange(range);
        plot.replot(QCustomPlot::rpQueuedReplot);
        QApplication::processEvents();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TunedPlotSample)
    ->Arg(1000)
    ->Arg(430000)
    ->Iterations(kSampleIterations)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Page Down at a full buffer, timed to the page painted in the log box.
void BM_PageDown(benchmark::State &state)
{
    WindowRig rig;
    showWindow(rig);
    logUpTo(rig, int(kBufferSamples) - 2);
    logSample(rig, 1);  // the page buttons learn of the blocks
    auto *log = panel<QPlainTextEdit>(*rig.window, "DATA_LOG_TXT");
    QToolButton *up = rig.button("CMD_PAGEUP");
    QToolButton *down = rig.button("CMD_PAGEDOWN");
    for (int i = 0; i < 3; ++i)
        up->click();
    QApplication::processEvents();
    for (auto _ : state) {
        down->click();
        log->viewport()->repaint();
        state.PauseTiming();
        up->click();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = log->document()->blockCount();
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

// The yardstick: a plain QPlainTextEdit of the log box's size, shown, given the same 1000 lines (two
// pages in turn, so that each is new) and painted.
void BM_PlainTextPage(benchmark::State &state)
{
    QSize logSize;
    QString pages[2];
    {
        WindowRig rig;
        showWindow(rig);
        logUpTo(rig, 3000);
        logSize = panel<QPlainTextEdit>(*rig.window, "DATA_LOG_TXT")->size();
        for (int b = 0; b < 2; ++b)
            pages[b] = readPage(rig.window->sampleBufferForTest(), b)
                           .text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.resize(logSize);
    edit.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        edit.setPlainText(pages[i++ % 2]);
        edit.viewport()->repaint();
    }
    state.counters["lines"] = edit.document()->blockCount();
}
BENCHMARK(BM_PlainTextPage)->Unit(benchmark::kMillisecond);

}  // namespace

VANTREL_WIDGET_BENCHMARK_MAIN()
