/*
 * Carries exit signals from the handler to Qt's event loop through a socket pair held in a global,
 * since a handler has no object to reach. The constructor makes the sockets before installing the
 * handlers, and the destructor goes the other way round. drain() then emits received() once per
 * byte read.
 */
#include "ui/exit_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vantrel {

namespace {

constexpr int kExitSignals[] = {SIGTERM, SIGINT, SIGHUP};
int gSignalSocket[2] = {-1, -1};  // [0] written by the handler, [1] read by the notifier

extern "C" void onExitSignal(int signalNumber)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Non-blocking: with the socket full, the exit is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(gSignalSocket[0], &byte, 1);
    errno = savedErrno;
}

void restoreDefaults()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kExitSignals)
        ::sigaction(s, &action, nullptr);
}

}  // namespace

ExitSignals::ExitSignals(QObject *parent) : QObject(parent)
{
    // Another object already holds the sockets. This one keeps a null notifier_, so its destructor
    // leaves them alone.
    if (gSignalSocket[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalSocket) != 0) {
        gSignalSocket[0] = gSignalSocket[1] = -1;
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a file write under way is not cut short by the signal
    for (int s : kExitSignals) {
        if (::sigaction(s, &action, nullptr) != 0) {
            // Also undoes the handlers already installed: if SIGINT fails, SIGTERM must not keep
            // writing to a closed socket.
            restoreDefaults();
            ::close(gSignalSocket[0]);
            ::close(gSignalSocket[1]);
            gSignalSocket[0] = gSignalSocket[1] = -1;
            return;
        }
    }
    notifier_ = new QSocketNotifier(gSignalSocket[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::drain);
}

ExitSignals::~ExitSignals()
{
    if (!notifier_)
        return;
    // Handlers go first, then the notifier, then the descriptors, so nothing still uses a socket
    // once it is closed.
    restoreDefaults();
    delete notifier_;
    ::close(gSignalSocket[0]);
    ::close(gSignalSocket[1]);
    gSignalSocket[0] = gSignalSocket[1] = -1;
}

void ExitSignals::drain()
{
    unsigned char bytes[16];
    ssize_t got;
    // Reads until the non-blocking socket is empty; an interrupted read gives -1, emits nothing
    // and is tried again.
    while ((got = ::read(gSignalSocket[1], bytes, sizeof bytes)) > 0 || (got < 0 && errno == EINTR))
        for (ssize_t i = 0; i < got; ++i)
            emit received(bytes[i]);
}

}  // namespace vantrel
