#include "datalog/buffer_lock.h"

#include <QDir>
#include <QFileInfo>

BufferLock::BufferLock(const QString &programDir) : programDir_(programDir) {}

BufferLock::~BufferLock() = default;

std::unique_ptr<BufferLock> BufferLock::besideFile(const QString &bufferFile)
{
    const QFileInfo file(bufferFile);
    auto lock = std::make_unique<BufferLock>(file.absolutePath());
    lock->lockFileName_ = file.fileName() + QLatin1String(".lock");
    return lock;
}

BufferLock::Result BufferLock::tryLock()
{
    if (isLocked())
        return {true, {}};
    auto lock = std::make_unique<QLockFile>(programDir_ + QLatin1Char('/') + lockFileName_);
    // A copy logs for days: only a lock whose owner has died is stale, never one that is merely old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return {true, {}};
    }
    const QString folder = QDir::toNativeSeparators(programDir_);
    if (lock->error() == QLockFile::LockFailedError)
        return {false, QStringLiteral("Another copy of Vantrel is logging into the sample buffer in %1. "
                                      "Close that copy, or run this one from a folder of its own.")
                           .arg(folder)};
    return {false, QStringLiteral("Cannot lock the sample buffer in %1: the folder cannot be written.").arg(folder)};
}

bool BufferLock::isLocked() const
{
    return lock_ && lock_->isLocked();
}
