// Cost of the window's live path: one received frame through the frame search, the decoding, the LCD
// and the gauge; and building the whole window as start-up does.
#include "fake_clock.h"
#include "fake_serial_link.h"
#include "scripted_dialogs.h"
#include "meter/frame_encoder.h"
#include "ui/main_window.h"
#include "widget_bench_main.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QByteArray voltsFrame(const char *digits)
{
    MeterDisplay d;
    d.digits = QString::fromLatin1(digits);
    return encodeFrame(d);
}

void BM_FrameToLcdAndGauge(benchmark::State &state)
{
    QTemporaryDir dir;
    FakeSerialLink link;
    ScriptedDialogs dialogs;
    FakeClock clock;
    MainWindow window(dir.path(), &link, &dialogs, &clock);
    window.show();
    window.START_ACQUISITION();
    // Alternating readings, so every label and the gauge target change each time.
    const QByteArray frames[2] = {voltsFrame("1.234"), voltsFrame("3.999")};
    int i = 0;
    for (auto _ : state)
        link.feed(frames[i++ & 1]);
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

} // namespace

VANTREL_WIDGET_BENCHMARK_MAIN()
