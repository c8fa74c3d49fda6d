#include "line_output.h"
#include "platform/system_error.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

std::unique_ptr<LineOutput> LineOutput::standardOutput()
{
    return std::make_unique<LineOutput>(STDOUT_FILENO, QStringLiteral("standard output"), false);
}

OutcomeOf<std::unique_ptr<LineOutput>> LineOutput::append(const QString &path)
{
    using Opened = OutcomeOf<std::unique_ptr<LineOutput>>;
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so a FIFO nobody reads fails at once (ENXIO) instead of hanging the start.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return Opened::failure(errno == ENXIO ? QStringLiteral("no program is reading from it")
                                              : systemErrorText(errno));
    // Lines are written whole; a pipe that is full makes the logger wait, as for standard output.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Opened::failure(systemErrorText(EISDIR));
    }
    return Opened::success(std::make_unique<LineOutput>(fd, path, true));
}

LineOutput::LineOutput(int fd, QString name, bool owned) : fd_(fd), name_(std::move(name)), owned_(owned) {}

LineOutput::~LineOutput()
{
    if (owned_ && fd_ >= 0)
        ::close(fd_);
}

bool LineOutput::startsEmpty() const
{
    struct stat st {};
    return ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0;
}

OutcomeOf<QByteArray> LineOutput::firstBytes(int limit) const
{
    using Read = OutcomeOf<QByteArray>;
    if (startsEmpty())
        return Read::success({});
    // The file is open for writing only, and may have no name of its own (>> on standard output): it
    // is read through the descriptor's entry, which is this very file whatever its name is now.
    const QByteArray entry = "/proc/self/fd/" + QByteArray::number(fd_);
    const int in = ::open(entry.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return Read::failure(systemErrorText(errno));
    QByteArray bytes(limit, Qt::Uninitialized);
    ssize_t n;
    do
        n = ::pread(in, bytes.data(), size_t(limit), 0);
    while (n < 0 && errno == EINTR);
    const int failure = errno;
    ::close(in);
    if (n < 0)
        return Read::failure(systemErrorText(failure));
    bytes.truncate(n);
    return Read::success(bytes);
}

Outcome LineOutput::write(const QByteArray &line)
{
    struct stat st {};
    const bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    const off_t lineStart = regular ? ::lseek(fd_, 0, SEEK_END) : -1;
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.constData() + done, size_t(line.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const int failure = n < 0 ? errno : ENOSPC;
        if (failure == EPIPE)
            return Outcome::failure(QString());
        // Half a line would read as a sample that never was: the part that fitted is taken back.
        if (done > 0 && lineStart >= 0)
            (void)::ftruncate(fd_, lineStart);
        return Outcome::failure(systemErrorText(failure));
    }
    return Outcome::success();
}

}  // namespace vantrel
