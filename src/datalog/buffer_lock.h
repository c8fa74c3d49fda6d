#pragma once
// Keeps a second copy of the program from logging into the same BUFFER.SWP: from its first Start
// until it exits, a copy holds "BUFFER.SWP.lock" beside the buffer file.
#include "platform/program_files.h"

#include <QLockFile>
#include <QString>
#include <memory>

class BufferLock {
public:
    explicit BufferLock(const QString &programDir);
    ~BufferLock();

    struct Result {
        bool ok = false;
        QString message;  // when not ok: why Start must not go on, naming the folder
    };
    // Takes the lock, or confirms it is already held by this copy. Called at every Start.
    Result tryLock();
    bool isLocked() const;

private:
    QString programDir_;
    std::unique_ptr<QLockFile> lock_;
};
