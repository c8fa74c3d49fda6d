/*
 * Writes messages and a live status line to one descriptor, keeping the drawn status in status_ so
 * that a message can erase it, print itself and draw it again below. Every message goes out
 * through put() as one string of bytes, erasing and redrawing included. Without a terminal the
 * status calls return early and only messages are written.
 */
#include "console.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vantrel {

namespace {

constexpr char kEraseLine[] = "\r\033[K";

}  // namespace

QString fittedStatus(const QString &status, int columns)
{
    constexpr int kNarrowest = 10;  // below this a status says nothing useful
    if (columns < kNarrowest)
        return {};
    // At 80 columns a long status is cut to 79 characters.
    return status.left(columns - 1);
}

int Console::columns() const
{
    if (columns_ >= 0)
        return columns_;
    winsize size{};
    // A failed query gives 0, which fittedStatus() turns into an empty status.
    return ::ioctl(fd_, TIOCGWINSZ, &size) == 0 ? int(size.ws_col) : 0;
}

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
        // A write may take only part of the bytes, so the next one starts after them.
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
    if (!terminal_)
        return;
    // Fitted anew each time: the terminal may have been made narrower since.
    const QString fitted = fittedStatus(status, columns());
    if (fitted == status_)
        return;
    const bool wasShown = !status_.isEmpty();
    status_ = fitted;
    if (!status_.isEmpty() || wasShown)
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
