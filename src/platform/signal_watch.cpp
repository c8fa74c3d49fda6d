/*
 * Takes termination signals from a descriptor the event loop watches, so they are handled as
 * ordinary code. Blocking must come first: an unblocked signal takes its usual action instead of
 * waiting there.
 */
#include "platform/signal_watch.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace vantrel {

namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void SignalWatch::blockTerminationSignals()
{
    const sigset_t set = terminationSignals();
    // Threads started later inherit this mask.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SignalWatch::SignalWatch(QObject *parent) : QObject(parent)
{
    const sigset_t set = terminationSignals();
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalWatch::drain);
}

SignalWatch::~SignalWatch()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void SignalWatch::drain()
{
    signalfd_siginfo info{};
    // Several signals may wait behind one activation; reading goes on until the nonblocking
    // descriptor has none left.
    while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info))
        emit terminationRequested(int(info.ssi_signo));
}

}  // namespace vantrel
