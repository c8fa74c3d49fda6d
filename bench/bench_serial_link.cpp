// The serial layer's share of every received frame, on a real pseudo-terminal: the notification, the
// read of the chunk and the discard that follows it; with the heap allocations each frame costs.
// Beside it the floor: the same frame through the same pseudo-terminal, waited for with poll() and
// read with read().
#include "malloc_count.h"
#include "meter/serial/qt_serial_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace vantrel;

namespace {

// A raw terminal, so the bytes pass as they are; -1 when it cannot be made so.
int makeRaw(int fd)
{
    termios t{};
    if (fd < 0 || ::tcgetattr(fd, &t) != 0)
        return -1;
    ::cfmakeraw(&t);
    return ::tcsetattr(fd, TCSANOW, &t) == 0 ? fd : -1;
}

// The master side of a new raw pseudo-terminal, or -1.
int openPtyMaster()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return -1;
    return makeRaw(master);
}

void BM_FrameThroughSerialLink(benchmark::State &state)
{
    QTemporaryDir dir;
    const int master = openPtyMaster();
    if (master < 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    QFile::link(QString::fromLocal8Bit(::ptsname(master)), dir.filePath(QStringLiteral("COM1")));

    QtSerialLink link(dir.path());
    link.setThreshold(9);
    if (const Outcome opened = link.open(); !opened.ok) {
        state.SkipWithError(qPrintable(opened.message));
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

void BM_FrameThroughRawPty(benchmark::State &state)
{
    const int master = openPtyMaster();
    const int slave = master < 0 ? -1 : makeRaw(::open(::ptsname(master), O_RDWR | O_NOCTTY));
    if (slave < 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const char frame[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    char in[64];
    for (auto _ : state) {
        if (::write(master, frame, sizeof frame) != sizeof frame) {
            state.SkipWithError("write to the pseudo-terminal failed");
            break;
        }
        for (ssize_t got = 0; got < ssize_t(sizeof frame);) {
            pollfd p{slave, POLLIN, 0};
            ::poll(&p, 1, -1);
            const ssize_t n = ::read(slave, in, sizeof in);
            got += n > 0 ? n : 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
    ::close(slave);
    ::close(master);
}
BENCHMARK(BM_FrameThroughRawPty);

}  // namespace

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
