#include "datalog/buffer_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/regular_file.h"
#include "platform/system_error.h"

namespace vantrel {

namespace {

// QLockFile reads a lock it finds in its way with a plain, blocking open to learn whether its owner
// still lives: a FIFO at the name would hold the window there until something wrote to it, and a
// folder or a dangling link would pass for another copy's lock. Such a thing is no lock of ours.
bool nameIsNoLockFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return false;  // nothing there: the lock can be taken
    return ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode);
}

// A process of that number lives on this computer (one of another user's counts too).
bool processLives(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

LockHolder holderOf(const QLockFile &lock, const QString &path)
{
    LockHolder holder;
    holder.named = lock.getLockInfo(&holder.pid, &holder.host, &holder.program) && holder.pid > 0;
    holder.since = QFileInfo(path).lastModified();
    return holder;
}

// Only a lock whose holder cannot be checked here may be taken over: another computer's, or one that
// names nobody. One of a process of this computer that has died is stale, and is simply removed.
bool checkableHere(const LockHolder &holder)
{
    return holder.named && (holder.host.isEmpty() || holder.host == QSysInfo::machineHostName());
}

bool sameHolder(const LockHolder &a, const LockHolder &b)
{
    return a.named == b.named && a.pid == b.pid && a.host == b.host && a.program == b.program && a.since == b.since;
}

// Removes the lock at `path` if it is still the one `holder` was read from; the value is the system's
// reason when it could not be removed, "" when it is gone.
QString removeStaleLock(const QString &path, const LockHolder &holder)
{
    QLockFile current(path);
    if (!sameHolder(holderOf(current, path), holder))
        return QString();  // changed in the meantime: looked at anew
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return systemErrorText(errno);
    return QString();
}

// Why no file can be made in `folder`, as the system's error (a full disk, a size limit, a file system
// mounted read-only, no permission), found by writing a lock's worth of bytes to a file of no name
// there, which leaves nothing behind; 0 when such a file could be written or the system cannot make
// files of no name.
int whyNoFileCanBeMade(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
    const char bytes[256] = {};
    int err = 0;
    for (std::size_t done = 0; done < sizeof bytes && !err;) {
        const ssize_t n = ::write(fd, bytes + done, sizeof bytes - done);
        err = n < 0 ? (errno == EINTR ? 0 : errno) : n == 0 ? ENOSPC : 0;
        done += std::size_t(std::max<ssize_t>(n, 0));
    }
    ::close(fd);
    return err;
}

}  // namespace

QString lockHolderText(const QString &folder, const LockHolder &holder)
{
    const QString since =
        holder.since.isValid()
            ? QStringLiteral(", since %1").arg(holder.since.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
            : QString();
    if (!holder.named)
        return QStringLiteral("The sample buffer in %1 is locked%2, but its lock names no process.").arg(folder, since);
    const QString program = holder.program.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder.program);
    const QString host = holder.host.isEmpty() ? QStringLiteral("an unnamed computer") : holder.host;
    return QStringLiteral("The sample buffer in %1 is locked by process %2%3 on the computer %4%5.")
        .arg(folder)
        .arg(holder.pid)
        .arg(program, host, since);
}

BufferLock::BufferLock(const QString &programDir) : programDir_(programDir) {}

BufferLock::~BufferLock() = default;

std::unique_ptr<BufferLock> BufferLock::besideFile(const QString &bufferFile)
{
    if (bufferFile.isEmpty())
        return std::make_unique<BufferLock>(QString());
    // The folder as given, relative or not: made absolute through the working directory's name, it
    // would lose the bytes of a name the program cannot spell.
    const QFileInfo file(bufferFile);
    auto lock = std::make_unique<BufferLock>(file.path());
    lock->lockFileName_ = file.fileName() + QLatin1String(".lock");
    return lock;
}

QString BufferLock::lockPathBeside(const QString &bufferFile)
{
    return bufferFile + QLatin1String(".lock");
}

Outcome BufferLock::tryLock()
{
    if (isLocked())
        return Outcome::success();
    if (programDir_.isEmpty())
        return Outcome::failure(QStringLiteral("This copy has no folder for the sample buffer, so it does not log."));
    foreignHolder_.reset();
    heldByLiveCopy_ = false;
    noLockError_ = 0;
    const QString lockPath = this->lockPath();
    const QString folder = folderText();
    if (nameIsNoLockFile(lockPath))
        return Outcome::failure(QStringLiteral("Cannot lock the sample buffer in %1: %2. "
                                               "Remove it, or run this copy from a folder of its own.")
                                    .arg(folder, notRegularFileReason(0, QDir::toNativeSeparators(lockPath))));
    // A stale lock is removed below when the toolkit could not remove it; another copy may make a new
    // lock in the meantime, so what stands there is looked at again, a few times at most.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto lock = std::make_unique<QLockFile>(lockPath);
        // A copy logs for days: only a lock whose owner has died is stale, never one that is merely old.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            return Outcome::success();
        }
        if (lock->error() != QLockFile::LockFailedError)
            break;
        const LockHolder holder = holderOf(*lock, lockPath);
        if (!checkableHere(holder)) {
            foreignHolder_ = holder;
            return Outcome::failure(lockHolderText(folder, holder));
        }
        if (processLives(holder.pid)) {
            heldByLiveCopy_ = true;
            return Outcome::failure(QStringLiteral("Another copy of Vantrel is logging into the sample buffer in %1. "
                                                   "Close that copy, or run this one from a folder of its own.")
                                        .arg(folder));
        }
        // Its holder has ended without removing it: the lock is stale, whatever else stands in the way.
        // The toolkit removes such a lock only once it has made a helper file beside it, which a full
        // disk does not allow; it is removed here as long as it is still the lock that was read.
        if (const QString why = removeStaleLock(lockPath, holder); !why.isEmpty())
            return Outcome::failure(QStringLiteral("Cannot lock the sample buffer in %1: %2.").arg(folder, why));
    }
    return Outcome::failure(QStringLiteral("Cannot lock the sample buffer in %1: %2.").arg(folder, whyNoLock()));
}

QString BufferLock::whyNoLock()
{
    const QFileInfo dir(programDir_);
    if (!dir.exists())
        return QStringLiteral("the folder does not exist");
    if (!dir.isDir())
        return QStringLiteral("it is not a folder");
    noLockError_ = whyNoFileCanBeMade(programDir_);
    return noLockError_ ? systemErrorText(noLockError_) : QStringLiteral("the folder cannot be written");
}

QString BufferLock::lockPath() const
{
    return programDir_ + QLatin1Char('/') + lockFileName_;
}

QString BufferLock::folderText() const
{
    return QDir::toNativeSeparators(QDir(programDir_).absolutePath());
}

Outcome BufferLock::takeOver()
{
    if (isLocked())
        return Outcome::success();
    if (!foreignHolder_)
        return tryLock();
    // What the user agreed to take over is that lock: one that changed since (its copy came back, or
    // another took it over first) is asked about anew.
    const LockHolder agreed = *foreignHolder_;
    QLockFile current(lockPath());
    if (!sameHolder(holderOf(current, lockPath()), agreed)) {
        const Outcome again = tryLock();
        return again.ok ? again
                        : Outcome::failure(again.message + QStringLiteral(" The lock changed in the meantime."));
    }
    if (!QFile::remove(lockPath()) && QFileInfo::exists(lockPath()))
        return Outcome::failure(QStringLiteral("Cannot take over the lock of the sample buffer in %1: it cannot be "
                                               "removed.")
                                    .arg(folderText()));
    return tryLock();
}

bool BufferLock::isLocked() const
{
    return lock_ && lock_->isLocked();
}

}  // namespace vantrel
