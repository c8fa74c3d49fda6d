// Cost of the window's live path: one received frame through the frame search, the decoding, the LCD
// and the gauge; and building the whole window as start-up does, beside building a bare QMainWindow.
#include "widget_bench_main.h"
#include "window_rig.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

}  // namespace

VANTREL_WIDGET_BENCHMARK_MAIN()
