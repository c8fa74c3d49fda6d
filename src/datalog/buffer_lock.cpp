#include "datalog/buffer_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>

#include "platform/regular_file.h"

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
// names nobody. The toolkit has already removed one of a process of this computer that has died.
bool checkableHere(const LockHolder &holder)
{
    return holder.named && (holder.host.isEmpty() || holder.host == QSysInfo::machineHostName());
}

bool sameHolder(const LockHolder &a, const LockHolder &b)
{
    return a.named == b.named && a.pid == b.pid && a.host == b.host && a.program == b.program && a.since == b.since;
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
    const QString lockPath = this->lockPath();
    const QString folder = folderText();
    if (nameIsNoLockFile(lockPath))
        return Outcome::failure(QStringLiteral("Cannot lock the sample buffer in %1: %2. "
                                               "Remove it, or run this copy from a folder of its own.")
                                    .arg(folder, notRegularFileReason(0, QDir::toNativeSeparators(lockPath))));
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A copy logs for days: only a lock whose owner has died is stale, never one that is merely old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return Outcome::success();
    }
    if (lock->error() == QLockFile::LockFailedError) {
        if (const LockHolder holder = holderOf(*lock, lockPath); !checkableHere(holder) || !processLives(holder.pid)) {
            foreignHolder_ = holder;
            return Outcome::failure(lockHolderText(folder, holder));
        }
        return Outcome::failure(QStringLiteral("Another copy of Vantrel is logging into the sample buffer in %1. "
                                               "Close that copy, or run this one from a folder of its own.")
                                    .arg(folder));
    }
    const QFileInfo dir(programDir_);
    const QString why = !dir.exists()  ? QStringLiteral("the folder does not exist")
                        : !dir.isDir() ? QStringLiteral("it is not a folder")
                                       : QStringLiteral("the folder cannot be written");
    return Outcome::failure(QStringLiteral("Cannot lock the sample buffer in %1: %2.").arg(folder, why));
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
