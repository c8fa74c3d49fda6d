#pragma once
// Writing a file whole or not at all. The new bytes go to a temporary beside the target; every write,
// the flush to disk and the close are checked, and only then does the temporary take the target's name.
// Any failure leaves the target with its old bytes and removes the temporary.
#include <QString>

namespace vantrel {

class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString &target) : target_(target) {}
    ~SafeFileWriter();  // an uncommitted temporary is removed
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // Refuses a target that exists and is not a regular file (a folder, a device, a FIFO, a socket),
    // before anything is written. A symbolic link is followed: the file it leads to gets the new bytes
    // and the link stays.
    bool open();
    // What open() would refuse `target` for ("it is a device, not a regular file"), "" for a regular file,
    // a missing one, or a link to either. Looks without opening, so a device or a FIFO is never woken.
    static QString targetRefusal(const QString &target);
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    bool commit();
    void cancel();

    // Why the last step failed, as the end of a sentence (no full stop).
    QString errorString() const { return error_; }
    // True when open() refused the target for its type rather than failing on it.
    bool refusedTarget() const { return refused_; }

private:
    bool fail(const QString &why);
    bool failErrno(int err);

    QString target_;
    QByteArray finalPath_;
    QByteArray tempPath_;
    int fd_ = -1;
    bool failed_ = false;
    bool refused_ = false;
    QString error_;
};

}  // namespace vantrel
