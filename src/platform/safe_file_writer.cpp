#include "platform/safe_file_writer.h"
#include "platform/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// "it is a device, not a regular file": the user learns what the name stands for.
QString notRegularText(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return QStringLiteral("it is a folder, not a regular file");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("it is a device, not a regular file");
    case S_IFIFO:
        return QStringLiteral("it is a named pipe (FIFO), not a regular file");
    case S_IFSOCK:
        return QStringLiteral("it is a socket, not a regular file");
    default:
        return QStringLiteral("it is not a regular file");
    }
}

// The path a name finally leads to, following symbolic links, also for a link whose file does not exist
// yet; empty when the links go round in a circle.
QString followLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40)
            return QString();
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

bool SafeFileWriter::fail(const QString &why)
{
    failed_ = true;
    error_ = why;
    cancel();
    return false;
}

bool SafeFileWriter::failErrno(int err)
{
    return fail(systemErrorText(err));
}

QString SafeFileWriter::targetRefusal(const QString &target)
{
    const QString finalName = followLinks(target);
    if (finalName.isEmpty())
        return QStringLiteral("its symbolic links go round in a circle");
    const int probe = ::open(QFile::encodeName(finalName).constData(), O_PATH | O_CLOEXEC);
    if (probe < 0)
        return QString();
    struct stat st {};
    const bool regular = ::fstat(probe, &st) != 0 || S_ISREG(st.st_mode);
    ::close(probe);
    return regular ? QString() : notRegularText(st.st_mode);
}

bool SafeFileWriter::open()
{
    cancel();
    failed_ = refused_ = false;
    error_.clear();
    const QString finalName = followLinks(target_);
    if (finalName.isEmpty())
        return fail(QStringLiteral("its symbolic links go round in a circle"));
    finalPath_ = QFile::encodeName(finalName);

    // O_PATH looks at the file without opening it: a device or a FIFO is never woken, nor waited for.
    mode_t mode = newFileMode();
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    const int probe = ::open(finalPath_.constData(), O_PATH | O_CLOEXEC);
    if (probe >= 0) {
        struct stat st {};
        const int statResult = ::fstat(probe, &st);
        const int err = errno;
        ::close(probe);
        if (statResult != 0)
            return failErrno(err);
        if (!S_ISREG(st.st_mode)) {
            refused_ = true;
            return fail(notRegularText(st.st_mode));
        }
        // The new file takes the old one's place: it keeps its permissions and, where allowed, its owner.
        mode = st.st_mode & 07777;
        uid = st.st_uid;
        gid = st.st_gid;
    } else if (errno != ENOENT) {
        return failErrno(errno);
    }

    const int slash = finalPath_.lastIndexOf('/');
    tempPath_ = finalPath_.left(slash + 1) + '.' + finalPath_.mid(slash + 1) + ".XXXXXX";
    fd_ = ::mkostemp(tempPath_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int err = errno;
        tempPath_.clear();
        return failErrno(err);
    }
    ::fchmod(fd_, mode);
    if (uid != uid_t(-1) && ::fchown(fd_, uid, gid) != 0) {
        // Only the owner's own files can be given back to him; the bytes matter more than the owner.
    }
    return true;
}

bool SafeFileWriter::write(const char *data, qint64 size)
{
    if (fd_ < 0 || failed_)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(errno);
        }
        if (n == 0)
            return failErrno(ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

bool SafeFileWriter::commit()
{
    if (fd_ < 0 || failed_)
        return false;
    // A file system may only find out at the flush or the close that the bytes did not fit.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        return failErrno(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return failErrno(errno);
    if (::rename(tempPath_.constData(), finalPath_.constData()) != 0)
        return failErrno(errno);
    tempPath_.clear();
    return true;
}

void SafeFileWriter::cancel()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.isEmpty()) {
        ::unlink(tempPath_.constData());
        tempPath_.clear();
    }
}

}  // namespace vantrel
