#pragma once
// Keeps a second copy of the program from logging into the same BUFFER.SWP: from its first Start
// until it exits, a copy holds "BUFFER.SWP.lock" beside the buffer file.
#include "platform/outcome.h"
#include "platform/program_files.h"

#include <QLockFile>
#include <QString>
#include <memory>

namespace vantrel {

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

private:
    QString programDir_;
    QString lockFileName_ = QLatin1String(kBufferLockFileName);
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace vantrel
