// Speed of the data log: one sample, one page read back (beside reading its bytes alone), and a whole
// buffer exported through the program's own SafeFileWriter as text and as CSV, each beside a plain
// fwrite + fsync of the same bytes from memory; the text export also beside its bytes written and a
// file of its size copied through a QSaveFile, which syncs at commit.
#include <cstdio>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

#include "datalog/csv_export.h"
#include "datalog/log_sample.h"
#include "datalog/page_reader.h"
#include "datalog/sample_text.h"
#include "datalog/text_export.h"
#include "meter/reading.h"
#include "meter/run_state.h"

using namespace vantrel;

namespace {

SampleRecord recordFor(qint64 n)
{
    SampleRecord r;
    r.bytes = {std::uint8_t(n / 3600 % 24), std::uint8_t(n / 60 % 60), std::uint8_t(n % 60), std::uint8_t(1 + n % 4),
               std::uint8_t(n / 7 % 100),   std::uint8_t(n % 100),     std::uint8_t(n % 6),  std::uint8_t(n % 16)};
    return r;
}

// A full buffer file, written once per process.
struct FullBuffer {
    QTemporaryDir dir;
    SampleBuffer buffer;
    FullBuffer()
    {
        buffer.filePath = bufferFilePath(dir.path());
        for (qint64 n = 0; n < kBufferSamples; ++n) {
            if (n % 86400 == 0)  // recordFor's clock passes midnight every 86,400 samples
                buffer.dates.note(n, QDate(2026, 12, 18).addDays(n / 86400));
            STORE_SAMPLE(buffer, recordFor(n));
        }
        buffer.BUFFER_FULL = false;  // readers need only the counters
    }
};
FullBuffer &fullBuffer()
{
    static FullBuffer b;
    return b;
}

// LOG_SAMPLE as the tick runs it: live line, page append, record, block write every 1000th, memory bar.
// The argument is how many blocks are already logged: the cost must not depend on it.
void BM_OneSample(benchmark::State &state)
{
    QTemporaryDir dir;
    SampleBuffer buffer;
    buffer.filePath = bufferFilePath(dir.path());
    const auto startBlocks = std::int16_t(state.range(0));
    buffer.BLOCK_COUNT = startBlocks;
    DataLogView view;
    RunState run;
    run.STOPPED = false;
    Reading reading;
    reading.FUNC_INDEX = FuncIndex::DcVolts;
    reading.UNIT_TEXT = QStringLiteral("mV");
    reading.COUNT_VALUE = 1234;
    reading.DP_DIVISOR = 1000;
    reading.PREFIX_FACTOR = 1e-3;
    QString tooltip;
    int stamp = 0;
    for (auto _ : state) {
        stamp = (stamp + 1) % 86400;
        const LogSampleResult r =
            LOG_SAMPLE({&view, &buffer}, run, reading, {stamp, clockText(stamp), QDate(2026, 12, 18)}, {1000, tooltip});
        if (r.memoryBar.changed)
            tooltip = r.memoryBar.tooltip;
        if (buffer.BLOCK_COUNT >= kBufferBlocks - 1) {
            state.PauseTiming();
            clearSampleBuffer(buffer);
            buffer.BLOCK_COUNT = startBlocks;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneSample)->Arg(0)->Arg(200)->Arg(430);

void BM_ReadPage(benchmark::State &state)
{
    const SampleBuffer &buffer = fullBuffer().buffer;
    int block = 0;
    for (auto _ : state) {
        const LogPage page = readPage(buffer, block);
        benchmark::DoNotOptimize(page.text.constData());
        block = (block + 37) % kBufferBlocks;
    }
}
BENCHMARK(BM_ReadPage)->Unit(benchmark::kMillisecond);

// The floor of a page: the same block's 8000 bytes read from the file, no text made of them.
void BM_ReadPageBytes(benchmark::State &state)
{
    const SampleBuffer &buffer = fullBuffer().buffer;
    QByteArray bytes(kBlockBytes, Qt::Uninitialized);
    int block = 0;
    for (auto _ : state) {
        QFile file(buffer.filePath);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(block) * kBlockBytes)
            || file.read(bytes.data(), kBlockBytes) != kBlockBytes) {
            state.SkipWithError("cannot read the buffer file");
            break;
        }
        benchmark::DoNotOptimize(bytes.constData());
        block = (block + 37) % kBufferBlocks;
    }
}
BENCHMARK(BM_ReadPageBytes)->Unit(benchmark::kMillisecond);

// The file an export of the full buffer wrote, written first if no export has run yet: the benchmarks
// run in any order.
QString exportedFile(const char *name)
{
    const FullBuffer &full = fullBuffer();
    const QString path = full.dir.filePath(QLatin1String(name));
    if (QFile::exists(path))
        return path;
    const bool csv = QLatin1String(name).endsWith(QLatin1String(".csv"));
    const OutcomeOf<QString> written =
        csv ? exportCsvLog(full.buffer, path, full.dir.path()) : WRITE_TEXT_LOG(full.buffer, path, full.dir.path());
    return written.ok ? path : QString();
}

void BM_ExportFullBuffer(benchmark::State &state)
{
    const FullBuffer &full = fullBuffer();
    const QString target = full.dir.filePath(QStringLiteral("export.txt"));
    for (auto _ : state) {
        const OutcomeOf<QString> r = WRITE_TEXT_LOG(full.buffer, target, full.dir.path());
        if (!r.ok)
            state.SkipWithError(qPrintable(r.message));
    }
    const qint64 size = QFile(target).size();
    state.counters["bytes"] = double(size);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ExportFullBuffer)->Unit(benchmark::kMillisecond);

void BM_ExportCsvFullBuffer(benchmark::State &state)
{
    const FullBuffer &full = fullBuffer();
    const QString target = full.dir.filePath(QStringLiteral("export.csv"));
    for (auto _ : state) {
        const OutcomeOf<QString> r = exportCsvLog(full.buffer, target, full.dir.path());
        if (!r.ok)
            state.SkipWithError(qPrintable(r.message));
    }
    state.counters["bytes"] = double(QFile(target).size());
}
BENCHMARK(BM_ExportCsvFullBuffer)->Unit(benchmark::kMillisecond);

// The yardstick of an export: the bytes it wrote, already in memory, put in a file with one fwrite, then
// flushed and synced, as a program with nothing to format would.
void fwriteBytesOf(benchmark::State &state, const char *exported)
{
    const FullBuffer &full = fullBuffer();
    QFile in(exportedFile(exported));
    if (!in.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the export");
        return;
    }
    const QByteArray bytes = in.readAll();
    const QByteArray target = QFile::encodeName(full.dir.filePath(QStringLiteral("fwrite.out")));
    for (auto _ : state) {
        FILE *f = std::fopen(target.constData(), "wb");
        if (!f || std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), f) != std::size_t(bytes.size())
            || std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0 || std::fclose(f) != 0) {
            state.SkipWithError("cannot write");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
void BM_FwriteTextExport(benchmark::State &state)
{
    fwriteBytesOf(state, "export.txt");
}
BENCHMARK(BM_FwriteTextExport)->Unit(benchmark::kMillisecond);
void BM_FwriteCsvExport(benchmark::State &state)
{
    fwriteBytesOf(state, "export.csv");
}
BENCHMARK(BM_FwriteCsvExport)->Unit(benchmark::kMillisecond);

// The floor of the export: its own bytes, already in memory, written through a QSaveFile one block's
// lines at a time as the export writes them, and committed.
void BM_WriteExportBytes(benchmark::State &state)
{
    const FullBuffer &full = fullBuffer();
    QFile exported(exportedFile("export.txt"));
    if (!exported.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the export");
        return;
    }
    const QByteArray text = exported.readAll();
    std::vector<QByteArrayView> blocks;
    for (qsizetype from = 0, lines = 0, i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (++lines % kBlockRecords == 0 || i + 1 == text.size())) {
            blocks.emplace_back(text.constData() + from, i + 1 - from);
            from = i + 1;
        }
    }
    const QString target = full.dir.filePath(QStringLiteral("floor.txt"));
    for (auto _ : state) {
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot open");
            break;
        }
        for (QByteArrayView block : blocks)
            out.write(block.data(), block.size());
        out.commit();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_WriteExportBytes)->Unit(benchmark::kMillisecond);

// The yardstick: copy a file of the export's size through a QSaveFile, in 1000-line-sized chunks.
void BM_CopyFileOfExportSize(benchmark::State &state)
{
    const FullBuffer &full = fullBuffer();
    const QString source = exportedFile("export.txt");
    const QString target = full.dir.filePath(QStringLiteral("copy.txt"));
    QByteArray chunk(kBlockRecords * kMaxLineBytes, Qt::Uninitialized);
    for (auto _ : state) {
        QFile in(source);
        QSaveFile out(target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot open");
            break;
        }
        for (qint64 got; (got = in.read(chunk.data(), chunk.size())) > 0;)
            out.write(chunk.constData(), got);
        out.commit();
    }
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
}
BENCHMARK(BM_CopyFileOfExportSize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
