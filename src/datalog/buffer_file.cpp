/*
 * Holds one file descriptor and reads, writes, cuts and syncs the file through it, at offsets the
 * caller gives. fd_ is -1 while nothing is held, and whatever replaces a descriptor closes the old
 * one first. On a closed file the operations fail without a system call.
 */
#include "datalog/buffer_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"
#include "platform/system_error.h"

namespace vantrel {

BufferFile::~BufferFile()
{
    close();
}

BufferFile::BufferFile(BufferFile &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

BufferFile &BufferFile::operator=(BufferFile &&other) noexcept
{
    // Without this test a self-move would close the descriptor and keep -1.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Outcome BufferFile::open(const QString &path)
{
    // Closed before the attempt, so a failed open leaves nothing held.
    close();
    const OutcomeOf<int> opened = openRegularFile(path, O_RDWR | O_CREAT);
    if (opened.ok)
        fd_ = opened.value;
    return opened;
}

// Takes ownership of fd, which must not be the one already held: that would be closed first.
void BufferFile::adopt(int fd)
{
    close();
    fd_ = fd;
}

void BufferFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool BufferFile::isAt(const QString &path) const
{
    struct stat held = {};
    struct stat named = {};
    // Same device and inode means the same file; a replaced or missing path gives false.
    return isOpen() && ::fstat(fd_, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

Outcome BufferFile::write(qint64 offset, const char *data, qint64 size) const
{
    if (!isOpen())
        return Outcome::failure(QStringLiteral("the file is not open"));
    return writeAllAt(fd_, offset, data, size);
}

Outcome BufferFile::truncate(qint64 size) const
{
    if (!isOpen())
        return Outcome::failure(QStringLiteral("the file is not open"));
    if (::ftruncate(fd_, size) != 0)
        return Outcome::failure(systemErrorText(errno));
    return Outcome::success();
}

Outcome BufferFile::sync() const
{
    if (!isOpen())
        return Outcome::failure(QStringLiteral("the file is not open"));
    // EINVAL and EROFS mean the file cannot be synced at all, which counts as success.
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        return Outcome::failure(systemErrorText(errno));
    return Outcome::success();
}

qint64 BufferFile::read(qint64 offset, char *out, qint64 size) const
{
    if (!isOpen())
        return -1;
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd_, out + got, size_t(size - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes read before an error are still returned: 3000 of 8000, then a failure, gives 3000.
        if (n < 0)
            return got ? got : -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

}  // namespace vantrel
