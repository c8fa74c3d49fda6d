#pragma once
// The one way the program writes a file whole or not at all: the exports, DEFAULT.CFG, and BUFFER.SWP
// written afresh at its name. The new bytes go to a temporary beside the target, in order or at
// offsets; every write, the flush to disk and the rename are checked, and only then does the temporary
// take the target's name. Any failure leaves the target with its old bytes and removes the temporary.
// A writer that is killed leaves its temporary behind; removeLeftOverTemporaries clears it later.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/byte_sink.h"
#include "platform/outcome.h"

namespace vantrel {

class SafeFileWriter final : public ByteSink {
public:
    explicit SafeFileWriter(const QString &target) : target_(target) {}
    ~SafeFileWriter() override;  // an uncommitted temporary is removed
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // The temporary, ".NAME.XXXXXX" beside the file a link leads to, is locked for as long as it is
    // being written, so that no clearing of left-overs takes it from a writer that is alive.
    //
    // Refuses a target that exists and is not a regular file (a folder, a device, a FIFO, a socket),
    // before anything is written; refusedTarget() then tells it from a failure. A symbolic link is
    // followed: the file it leads to gets the new bytes and the link stays.
    Outcome open();
    // What open() would refuse `target` for ("it is a device, not a regular file"); ok for a regular
    // file, a missing one, or a link to either. Looks without opening, so a device or a FIFO is never woken.
    static Outcome checkTarget(const QString &target);
    bool refusedTarget() const { return refused_; }

    // Appends after what write() wrote before.
    Outcome write(const char *data, qint64 size) override;
    Outcome write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Writes at `offset`, as a file of fixed places is written (a block of BUFFER.SWP at its number);
    // a gap before it reads as zeros. Where write() goes on is not moved.
    Outcome writeAt(qint64 offset, const char *data, qint64 size);

    // Syncs what was written so far to disk, as commit() does first; a failure leaves the target alone.
    Outcome flush() override { return sync(); }

    // Syncs the bytes to disk, closes the temporary and gives it the target's name. A large file it
    // replaces is let go on a thread of its own, so that freeing its blocks is not waited for.
    Outcome commit();
    // A small file written whole in one go: open, write `bytes`, commit; the first failure's outcome.
    static Outcome writeWhole(const QString &target, const QByteArray &bytes);
    // The same, but the temporary stays open for reading and writing and its descriptor is handed over:
    // a file the program goes on writing in place keeps the very handle that wrote it. The caller owns it.
    OutcomeOf<int> commitKeepingOpen();
    void cancel();

    // removeLeftOverTemporaries for `target` alone, beside the file its links lead to, as open() puts
    // its temporary: a save clears what an earlier save to the same file left there.
    static Outcome removeLeftOvers(const QString &target);

private:
    Outcome fail(const QString &why);
    Outcome failErrno(int err);
    Outcome usable() const;
    Outcome sync();
    Outcome putInPlace();

    QString target_;
    QByteArray finalPath_;
    QByteArray tempPath_;
    int fd_ = -1;
    bool refused_ = false;
    QString error_;  // the first failure; every later step repeats it
    // What write() appended so far, and how much of it the disk was asked to take before the commit.
    static constexpr qint64 kWritebackBytes = qint64(1) << 20;
    qint64 written_ = 0;
    qint64 handedToDisk_ = 0;
    qint64 replacedBytes_ = 0;  // the size of the file at the target when it was opened
};

// Removes what writers cut off before their commit (a kill, a power cut) left in `folder` for the files
// `names`, in one read of the folder: only regular files named exactly as a temporary of one of them
// (".DEFAULT.CFG.a1B2c3"), never through a symbolic link, and none that a writer may still be writing:
// one that a writer holds locked, or, as from a writer that held no lock, one written in the last
// minute. Something else at such a name is no temporary of ours and is left alone. Fails with a whole
// message naming each temporary that could not be removed and why; succeeds when none is left.
Outcome removeLeftOverTemporaries(const QString &folder, const QStringList &names);
// removeLeftOverTemporaries for the files the program writes in its own folder (BUFFER.SWP, BUFFER.RUN,
// DEFAULT.CFG, LIMITS.CFG, OPTIONS.CFG): what the window and vantrel-log clear at their start.
Outcome removeProgramLeftOvers(const QString &programDir);

// Writes all `size` bytes at `offset` of the open `fd`, going on after partial writes; a write that
// takes nothing is a failure. The held BUFFER.SWP writes its blocks through this too.
Outcome writeAllAt(int fd, qint64 offset, const char *data, qint64 size);

// Flushes what was written to `fd` to the disk. A file system that cannot sync (EINVAL, EROFS) has
// nothing more to give and counts as done.
Outcome syncToDisk(int fd);

}  // namespace vantrel
