#pragma once
// Writes that fail for want of room, both ways a bench PC meets them: a file size limit on this process
// (SIGXFSZ ignored, as the program does, so a write past it fails instead of killing the test), and a
// small file system that is really full, mounted for the test and always unmounted again.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vantrel {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    void lift()
    {
        if (lifted_)
            return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    bool lifted_ = false;
};

// A 64 KiB tmpfs on a fresh folder (or one of `size`, room for a program). Put the files the test needs
// there, then fill() it to the last byte. A test that cannot mount (no privilege, no tmpfs) skips with
// the reason: use SKIP_UNLESS_MOUNTED.
class FullFilesystem {
public:
    explicit FullFilesystem(const char *size = "64k")
    {
        const QByteArray where = QFile::encodeName(dir_.path());
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        if (::mount("vantrel-test", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            mounted_ = true;
        else
            why_ = QStringLiteral("cannot mount a small tmpfs to fill up (%1)")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~FullFilesystem()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullFilesystem(const FullFilesystem &) = delete;
    FullFilesystem &operator=(const FullFilesystem &) = delete;

    bool isMounted() const { return mounted_; }
    QString whyNot() const { return why_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return QDir(dir_.path()).filePath(name); }

    // Writes a filler file until the file system refuses another byte; false if it never did.
    bool fill() const
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        static const char chunk[4096] = {};
        bool full = false;
        for (int i = 0; i < 100000 && !full; ++i) {
            const ssize_t n = ::write(fd, chunk, sizeof chunk);
            if (n < 0 && errno == ENOSPC)
                full = true;
            else if (n < 0)
                break;
        }
        // The last page may still take a few bytes: fill it one byte at a time.
        while (full && ::write(fd, chunk, 1) == 1) {
        }
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

// A null device node of the test's own at `path` (never the system's /dev/null, which a faulty save
// would replace); false where nodes cannot be made.
inline bool makeNullDevice(const QString &path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

#define SKIP_UNLESS_MOUNTED(fs)               \
    do {                                      \
        if (!(fs).isMounted())                \
            QSKIP(qPrintable((fs).whyNot())); \
    } while (false)

}  // namespace vantrel
