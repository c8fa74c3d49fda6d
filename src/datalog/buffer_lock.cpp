#include "datalog/buffer_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

}  // namespace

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
    const QString lockPath = programDir_ + QLatin1Char('/') + lockFileName_;
    const QString folder = QDir::toNativeSeparators(QDir(programDir_).absolutePath());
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
    if (lock->error() == QLockFile::LockFailedError)
        return Outcome::failure(QStringLiteral("Another copy of Vantrel is logging into the sample buffer in %1. "
                                               "Close that copy, or run this one from a folder of its own.")
                                    .arg(folder));
    return Outcome::failure(
        QStringLiteral("Cannot lock the sample buffer in %1: the folder cannot be written.").arg(folder));
}

bool BufferLock::isLocked() const
{
    return lock_ && lock_->isLocked();
}

}  // namespace vantrel
