// Resident memory the whole window takes for a full buffer, in a process of its own: the window shown,
// logging through the real tick at the program's own pace (events handled after every block), from the
// first block logged to the last, beside the raw size of the 432,000 values (8 bytes each).
#include "process_figures.h"
#include "widget_bench_main.h"
#include "window_rig.h"

#include "datalog/sample_buffer.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

double mebibytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// `count` samples through the window, its events handled after every block; nothing is kept here, so
// that all that grows is the program's.
void logSamples(WindowRig &rig, qint64 count)
{
    const QByteArray frames[2] = {encodeFrame(WindowRig::volts("1.234")), encodeFrame(WindowRig::volts("3.999"))};
    for (qint64 i = 0; i < count; ++i) {
        rig.link.feed(frames[i & 1]);
        rig.window->sampleTimerTickForTest();
        rig.clock.advance(1);
        if ((i + 1) % kBlockRecords == 0)
            QApplication::processEvents();
    }
}

void BM_WindowMemoryAtFullBuffer(benchmark::State &state)
{
    for (auto _ : state) {
        WindowRig rig;
        rig.window->resize(1920, 1040);
        rig.window->show();
        QApplication::processEvents();
        rig.window->START_ACQUISITION();
        // The first block makes what any log needs (the page, the fonts' caches, the first redraws).
        logSamples(rig, kBlockRecords);
        const qint64 afterFirstBlock = residentBytes();
        logSamples(rig, kBufferSamples - kBlockRecords);
        QApplication::processEvents();
        state.counters["resident_MB"] = mebibytes(residentBytes() - afterFirstBlock);
        state.counters["values_MB"] = mebibytes((kBufferSamples - kBlockRecords) * qint64(sizeof(double)));
        if (!rig.window->sampleBufferForTest().BUFFER_FULL)
            state.SkipWithError("the buffer did not fill");
    }
}
BENCHMARK(BM_WindowMemoryAtFullBuffer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VANTREL_WIDGET_BENCHMARK_MAIN()
