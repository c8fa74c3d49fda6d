// The serial layer's share of every received frame, on a real pseudo-terminal: the notification, the
// read of the chunk and the discard that follows it; with the heap allocations each frame costs.
#include "meter/qt_serial_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// Every malloc of the process goes through here, so the benchmark can count those of one frame.
extern "C" void *__libc_malloc(size_t size);
namespace {
std::atomic<long> g_mallocs{0};
}
extern "C" void *malloc(size_t size)
{
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

void BM_FrameThroughSerialLink(benchmark::State &state)
{
    QTemporaryDir dir;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    termios t{};
    ::tcgetattr(master, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(master, TCSANOW, &t);
    QFile::link(QString::fromLocal8Bit(::ptsname(master)), dir.filePath(QStringLiteral("COM1")));

    QtSerialLink link(dir.path());
    link.setThreshold(9);
    if (!link.open()) {
        state.SkipWithError(qPrintable(link.lastErrorDetail()));
        return;
    }
    // What the acquisition does with each chunk, less the frame search.
    qint64 received = 0;
    QObject::connect(&link, &SerialLink::notified, &link, [&] {
        received += link.readAll().size();
        link.discardInput();
    });

    const char frame[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto oneFrame = [&] {
        const qint64 before = received;
        if (::write(master, frame, sizeof frame) != sizeof frame)
            return false;
        while (received == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return true;
    };
    for (int i = 0; i < 10; ++i)  // buffers reach their working size
        oneFrame();

    const long mallocsBefore = g_mallocs.load();
    for (auto _ : state) {
        if (!oneFrame()) {
            state.SkipWithError("write to the pseudo-terminal failed");
            break;
        }
    }
    state.counters["mallocs/frame"] =
        benchmark::Counter(double(g_mallocs.load() - mallocsBefore), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    link.close();
    ::close(master);
}
BENCHMARK(BM_FrameThroughSerialLink);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
