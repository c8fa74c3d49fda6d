#include "console.h"

#include <cerrno>
#include <unistd.h>

namespace vantrel {

namespace {

constexpr char kEraseLine[] = "\r\033[K";

}  // namespace

Console Console::standardError()
{
    return Console(STDERR_FILENO, ::isatty(STDERR_FILENO) == 1);
}

void Console::put(const QByteArray &bytes) const
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // nowhere left to tell anyone; the exit status still says it
        done += n;
    }
}

void Console::say(const QString &message)
{
    QByteArray bytes;
    if (terminal_ && !status_.isEmpty())
        bytes += kEraseLine;
    bytes += "vantrel-log: " + message.toLocal8Bit() + '\n';
    if (terminal_ && !status_.isEmpty())
        bytes += status_.toLocal8Bit();
    put(bytes);
}

void Console::setStatus(const QString &status)
{
    if (!terminal_ || status == status_)
        return;
    status_ = status;
    put(kEraseLine + status_.toLocal8Bit());
}

void Console::clearStatus()
{
    if (!terminal_ || status_.isEmpty())
        return;
    status_.clear();
    put(kEraseLine);
}

}  // namespace vantrel
