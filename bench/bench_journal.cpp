// What keeping a run on the disk costs: an hour of logging at 1 s through the whole window (reading,
// sample timer, data log, graph, buffer file), with the record of the run beside the buffer and
// without it, in one run. Reported: the window's CPU for the hour, the bytes written and the syncs.
// And what taking a run up costs at start-up: the window built and shown with a run of 432,000 samples
// left behind (answered Yes), beside the same start in an empty folder.
#include "widget_bench_main.h"
#include "window_driver.h"

#include "session/logging_session.h"
#include "session/run_journal.h"

#include "datalog/run_record.h"
#include "platform/program_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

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

// A run of one function, as a bench run logs it: DC volts, a count that wanders, one second apart.
QByteArray voltsRun(qint64 samples)
{
    QByteArray bytes(samples * kRecordBytes, Qt::Uninitialized);
    for (qint64 n = 0; n < samples; ++n) {
        const qint64 stamp = n % 86400;
        const int count = int(1000 + n % 2000);
        const std::uint8_t r[kRecordBytes] = {std::uint8_t(stamp / 3600),
                                              std::uint8_t(stamp / 60 % 60),
                                              std::uint8_t(stamp % 60),
                                              4,
                                              std::uint8_t(count / 100),
                                              std::uint8_t(count % 100),
                                              0,
                                              0};
        std::memcpy(bytes.data() + n * kRecordBytes, r, kRecordBytes);
    }
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

void BM_StartUpTakingUp(benchmark::State &state)
{
    const qint64 samples = state.range(0);
    const QByteArray buffer = voltsRun(samples);
    RunRecord record;
    record.samples = samples;
    record.periodMs = 1000;
    record.dates = {{0, QDate(2026, 12, 14)}};
    const QByteArray run = encodeRunRecord(record);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        if (samples > 0) {
            writeFile(QDir(dir.path()).filePath(QLatin1String(kBufferFileName)), buffer);
            writeFile(QDir(dir.path()).filePath(QLatin1String(kRunRecordFileName)), run);
        }
        FakeSerialLink link;
        ScriptedDialogs dialogs;
        dialogs.answers = {MessageAnswer::Yes};
        FakeClock clock;
        state.ResumeTiming();
        {
            MainWindow window(dir.path(), &link, &dialogs, &clock);
            window.show();
            QCoreApplication::processEvents();
            window.grab();  // the first frame painted, graph and log included
            if (window.sampleBuffer().samplesLogged() != samples)
                state.SkipWithError("the run was not taken up");
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpTakingUp)->Arg(432000)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

VANTREL_WIDGET_BENCHMARK_MAIN()
