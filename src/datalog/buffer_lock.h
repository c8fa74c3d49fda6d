#pragma once
// Keeps a second copy of the program from logging into the same BUFFER.SWP: from its first Start
// until it exits, a copy holds "BUFFER.SWP.lock" beside the buffer file.
#include "platform/outcome.h"
#include "platform/program_files.h"

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

namespace vantrel {

// Who holds a lock this copy could not take, as its file tells it.
struct LockHolder {
    bool named = false;  // false: the file names no process (damaged, or from another program)
    qint64 pid = 0;
    QString host;     // the computer it was taken on
    QString program;  // the program's name as the lock gives it
    QDateTime since;  // when the lock was taken: its file's time
};

// What the window asks after the holder's text.
inline constexpr char kTakeOverLockQuestion[] =
    "If no copy of Vantrel logs into it now (one may have ended without removing its lock, as when its "
    "computer lost power), this copy can take the lock over. Make sure first: two copies in one buffer "
    "overwrite each other's samples. Take over the lock?";

// The lock in `folder` and its holder in words: "The sample buffer in … is locked by process … (…) on
// the computer …, since ….".
QString lockHolderText(const QString &folder, const LockHolder &holder);

class BufferLock {
public:
    explicit BufferLock(const QString &programDir);
    // The lock beside a buffer file of another name: "<name>.lock" in the file's folder. For the
    // program's own BUFFER.SWP this is the lock the window takes.
    static std::unique_ptr<BufferLock> besideFile(const QString &bufferFile);
    // The path of that lock: "<bufferFile>.lock".
    static QString lockPathBeside(const QString &bufferFile);
    ~BufferLock();

    // Takes the lock, or confirms it is already held by this copy. Called at every Start. When not ok,
    // the message says why Start must not go on, naming the folder.
    Outcome tryLock();
    bool isLocked() const;

    // After a tryLock that failed on a lock whose holder this computer cannot check: one taken on
    // another computer (a program folder on a stick or a share), or a file that names no process. Its
    // copy may have ended long ago without removing it, so the user may take it over. A lock of a
    // process that is alive on this computer is never such a lock.
    const std::optional<LockHolder> &foreignHolder() const { return foreignHolder_; }
    // After a tryLock that failed because a copy that is alive on this computer holds the lock: the
    // buffer, and any run in it, are that copy's. False after every other failure: no lock could be
    // made, or one of another computer stands there.
    bool heldByLiveCopy() const { return heldByLiveCopy_; }
    // After a tryLock that failed because no lock file could be made in the folder: the system's error
    // behind it (ENOSPC on a full disk, EFBIG under a size limit, EROFS, EACCES), 0 where none was found.
    int noLockError() const { return noLockError_; }
    // Removes that lock, if it is still the same one, and takes it for this copy.
    Outcome takeOver();
    // The folder, as messages name it.
    QString folderText() const;

private:
    QString programDir_;
    QString lockFileName_ = QLatin1String(kBufferLockFileName);
    std::unique_ptr<QLockFile> lock_;
    std::optional<LockHolder> foreignHolder_;
    bool heldByLiveCopy_ = false;
    int noLockError_ = 0;

    QString lockPath() const;
    // Why the lock file cannot be made in the folder, ending a sentence; notes the system's error.
    QString whyNoLock();
};

}  // namespace vantrel
