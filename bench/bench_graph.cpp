// Cost of the graph widget, shown, at 1,000 to 432,000 points (a full buffer), each beside a plain
// QCustomPlot doing the same work with its default settings: one graph, every point handed to it.
#include "graph/cursor_statistics.h"
#include "graph/plotter_state.h"
#include "graph/point_stamps.h"
#include "graph/value_envelope.h"
#include "graph/widgets/graph_widget.h"
#include "meter/reading.h"
#include "widget_bench_main.h"

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>

using namespace vantrel;

namespace {

constexpr int kFullBuffer = 432000;

// Three periods of a sine with noise over `count` points: the same picture at every size, so the
// figures compare point counts and not the amount of ink.
double sample(QRandomGenerator &random, int i, int count)
{
    return std::sin(i * 6 * M_PI / count) * 10 + random.bounded(1.0);
}

void fill(GraphWidget &graph, int count)
{
    QRandomGenerator random(1);
    graph.clearData();
    for (int i = 0; i < count; ++i)
        graph.appendValue(sample(random, i, count));
}

struct BenchGraph {
    GraphWidget graph;
    BenchGraph()
    {
        graph.resize(1200, 600);
        graph.show();
        QApplication::processEvents();
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
    }
};

// The yardstick: a QCustomPlot with one QCPGraph and nothing set, of the same size and shown.
struct PlainPlot {
    QCustomPlot plot;
    QCPGraph *graph = plot.addGraph();
    PlainPlot()
    {
        plot.resize(1200, 600);
        plot.show();
        QApplication::processEvents();
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
    void fill(int count)
    {
        QRandomGenerator random(1);
        QVector<double> keys(count);
        QVector<double> values(count);
        for (int i = 0; i < count; ++i) {
            keys[i] = i;
            values[i] = sample(random, i, count);
        }
        graph->setData(keys, values, true);
        plot.rescaleAxes();
    }
};

const auto kSizes = {1000, 10000, 100000, kFullBuffer};

// The sampler's tick: one value appended, the automatic X axis refitted, the graph redrawn at once.
void BM_AppendAndReplot(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchGraph bench;
    fill(bench.graph, count);
    QRandomGenerator random(2);
    int i = count;
    for (auto _ : state) {
        bench.graph.appendValue(sample(random, i++, count));
        bench.graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        if (bench.graph.pointCount() >= count + 200) {
            state.PauseTiming();
            fill(bench.graph, count);
            i = count;
            state.ResumeTiming();
        }
    }
}

// The same tick on the plain plot: one point added, both axes refitted, an immediate replot.
void BM_PlainAppendAndReplot(benchmark::State &state)
{
    const int count = int(state.range(0));
    PlainPlot bench;
    bench.fill(count);
    QRandomGenerator random(2);
    int i = count;
    for (auto _ : state) {
        bench.graph->addData(i, sample(random, i, count));
        ++i;
        bench.plot.rescaleAxes();
        bench.plot.replot(QCustomPlot::rpImmediateRefresh);
        if (i >= count + 200) {
            state.PauseTiming();
            bench.fill(count);
            i = count;
            state.ResumeTiming();
        }
    }
}

// The tuned yardstick: the same plain plot keeping its own minimum and maximum, as a real program
// would, so an append refits both axes without scanning every point.
void BM_TunedAppendAndReplot(benchmark::State &state)
{
    const int count = int(state.range(0));
    PlainPlot bench;
    bench.fill(count);
    const QCPRange fitted = bench.plot.yAxis->range();  // rescaleAxes leaves the data's own bounds
    QCPRange values = fitted;
    QRandomGenerator random(2);
    int i = count;
    for (auto _ : state) {
        const double v = sample(random, i, count);
        bench.graph->addData(i, v);
        values.expand(v);
        bench.plot.xAxis->setRange(0, i++);
        bench.plot.yAxis->setRange(values);
        bench.plot.replot(QCustomPlot::rpImmediateRefresh);
        if (i >= count + 200) {
            state.PauseTiming();
            bench.fill(count);
            values = fitted;
            i = count;
            state.ResumeTiming();
        }
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int n : kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AppendAndReplot)->Apply(sizes);
BENCHMARK(BM_PlainAppendAndReplot)->Apply(sizes);
BENCHMARK(BM_TunedAppendAndReplot)->Apply(sizes);

// The reduction alone: a full buffer on 1200 pixel columns.
void BM_EnvelopeView(benchmark::State &state)
{
    ValueEnvelope envelope;
    QRandomGenerator random(1);
    for (int i = 0; i < kFullBuffer; ++i)
        envelope.append(sample(random, i, kFullBuffer));
    for (auto _ : state)
        benchmark::DoNotOptimize(envelope.visiblePoints(0, kFullBuffer - 1, 1200));
}
BENCHMARK(BM_EnvelopeView)->Unit(benchmark::kMillisecond);

// A pan step over the full buffer: a new view range, the envelope re-fed, the graph redrawn.
void BM_PanReplot(benchmark::State &state)
{
    BenchGraph bench;
    fill(bench.graph, kFullBuffer);
    double lo = 0;
    for (auto _ : state) {
        lo = lo > 300000 ? 0 : lo + 1234.5;
        bench.graph.setAxisRange(GraphAxis::X, lo, lo + 100000);
        bench.graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_PanReplot)->Unit(benchmark::kMillisecond);

void BM_PlainPanReplot(benchmark::State &state)
{
    PlainPlot bench;
    bench.fill(kFullBuffer);
    double lo = 0;
    for (auto _ : state) {
        lo = lo > 300000 ? 0 : lo + 1234.5;
        bench.plot.xAxis->setRange(lo, lo + 100000);
        bench.plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_PlainPanReplot)->Unit(benchmark::kMillisecond);

// A cursor drag step over the full buffer: only the cursors' own layer is redrawn.
void BM_CursorMove(benchmark::State &state)
{
    BenchGraph bench;
    fill(bench.graph, kFullBuffer);
    bench.graph.setCursorSnap(1, true);
    bench.graph.setCursorVisible(1, true);
    bench.graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
    double x = 0;
    for (auto _ : state) {
        x = x > 400000 ? 0 : x + 997;
        bench.graph.setCursorX(1, x);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMillisecond);

void fillWithMessages(GraphWidget &graph, int count)
{
    QRandomGenerator random(1);
    graph.clearData();
    for (int i = 0; i < count; ++i) {
        if (i % 97 == 0)
            graph.appendMessage(4000);
        else
            graph.appendValue(sample(random, i, count));
    }
}

// One redraw of the whole graph at `count` points with both cursors shown, as in Cursor mode, without
// and with the statistics note, which the window shows only there: what the statistics are weighed
// against, and what drawing the note adds to it.
void BM_Redraw(benchmark::State &state)
{
    BenchGraph bench;
    const int count = int(state.range(0));
    fillWithMessages(bench.graph, count);
    for (int cursor : {1, 2})
        bench.graph.setCursorVisible(cursor, true);
    bench.graph.setCursorX(1, count / 3);
    bench.graph.setCursorX(2, 2 * count / 3);
    if (state.range(1))
        bench.graph.setCornerNote(QStringLiteral("Count: 431995 (4454 messages)\nMin: -9.99998V\nMax: 10.99987V\n"
                                                 "Mean: 0.50012V\nRate: -1.2345uV/s"));
    for (auto _ : state)
        bench.graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_Redraw)->ArgsProduct({{1000, 10000, 100000, kFullBuffer}, {0, 1}})->Unit(benchmark::kMillisecond);

// One redraw of a full buffer's graph, one run at 1 s over five days, its X axis labelled with sample
// numbers (0) and with the time of day of the points (1): what the time labels add to the redraw.
void BM_RedrawTimeLabels(benchmark::State &state)
{
    BenchGraph bench;
    QRandomGenerator random(1);
    const qint64 first = localStampSeconds(QDate(2026, 12, 15), 9 * 3600 + 5 * 60 + 3);
    for (int i = 0; i < kFullBuffer; ++i) {
        bench.graph.appendValue(sample(random, i, kFullBuffer));
        bench.graph.stampNewestPoint(first + i);
    }
    bench.graph.setTimeOfDayLabels(state.range(0) != 0);
    for (auto _ : state)
        bench.graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_RedrawTimeLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The statistics between the cursors at `count` points, as after each sample and each cursor move:
// the summary from the envelope, the text, and the note handed to the graph (whose drawing rides on
// the redraw that the sample or the move makes anyway). The cursors sit just inside both ends, so the
// span has ragged edges at every level of the envelope; a message every 97th sample.
void BM_CursorStatistics(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchGraph bench;
    fillWithMessages(bench.graph, count);
    for (int cursor : {1, 2})
        bench.graph.setCursorSnap(cursor, true);
    bench.graph.setCursorX(2, count - 3);
    PlotterState plotter;
    Reading reading;
    reading.BASE_UNIT = QStringLiteral("V");
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.graph.setCursorX(1, 3 + step++ % 2);  // a new span each time, so the note changes
        state.ResumeTiming();
        bench.graph.setCornerNote(cursorStatisticsText(bench.graph, plotter, reading));
    }
}
BENCHMARK(BM_CursorStatistics)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(kFullBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

VANTREL_WIDGET_BENCHMARK_MAIN()
