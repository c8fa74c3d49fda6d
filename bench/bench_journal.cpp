// What keeping a run on the disk costs: an hour of logging at 1 s through the whole window (reading,
// sample timer, data log, graph, buffer file), with the record of the run beside the buffer and
// without it, in one run. Reported: the window's CPU for the hour, the bytes written and the syncs.
#include "widget_bench_main.h"
#include "window_driver.h"

#include "session/logging_session.h"
#include "session/run_journal.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

constexpr int kHourOfSamples = 3600;

// Bytes this process has handed to write() so far, as the kernel counts them.
double bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toDouble();
    return 0;
}

void BM_LoggingHour(benchmark::State &state)
{
    const bool journal = state.range(0) != 0;
    double bytes = 0;
    double syncs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WindowRig rig;
        rig.window->show();
        if (!journal)
            rig.window->session().dropJournalForBench();
        ExpectedLog log;
        rig.window->START_ACQUISITION();
        const double before = bytesWritten();
        state.ResumeTiming();
        logSamples(rig, log, kHourOfSamples);
        QCoreApplication::processEvents();
        state.PauseTiming();
        bytes += bytesWritten() - before;
        if (RunJournal *kept = rig.window->session().journal())
            syncs += kept->syncs();
        rig.window->STOP_ACQUISITION();
        state.ResumeTiming();
    }
    state.counters["bytes_per_hour"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.counters["syncs_per_hour"] = benchmark::Counter(syncs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoggingHour)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

VANTREL_WIDGET_BENCHMARK_MAIN()
