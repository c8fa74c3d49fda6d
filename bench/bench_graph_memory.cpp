// Resident memory the graph takes for a full buffer, in a process of its own so that nothing freed
// by other benchmarks is reused; beside the raw size of the values (8 bytes each).
#include "graph/widgets/graph_widget.h"
#include "process_figures.h"
#include "widget_bench_main.h"

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>

using namespace vantrel;

namespace {

constexpr int kFullBuffer = 432000;

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

void BM_MemoryAtFullBuffer(benchmark::State &state)
{
    for (auto _ : state) {
        GraphWidget graph;
        graph.resize(1200, 600);
        graph.show();
        QApplication::processEvents();
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        const qint64 empty = residentBytes();
        QRandomGenerator random(1);
        for (int i = 0; i < kFullBuffer; ++i)
            graph.appendValue(std::sin(i * 6 * M_PI / kFullBuffer) * 10 + random.bounded(1.0));
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        state.counters["resident_MB"] = megabytes(residentBytes() - empty);
        state.counters["values_MB"] = megabytes(qint64(kFullBuffer) * qint64(sizeof(double)));
    }
}
BENCHMARK(BM_MemoryAtFullBuffer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VANTREL_WIDGET_BENCHMARK_MAIN()
