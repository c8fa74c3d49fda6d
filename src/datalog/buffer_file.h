#pragma once
// BUFFER.SWP as the run holds it: open from the first block write until Clear memory or exit, read
// and written through that one handle, so the blocks stay readable whatever happens to the name.
#include <QString>

#include "platform/outcome.h"

namespace vantrel {

class BufferFile {
public:
    BufferFile() = default;
    ~BufferFile();
    BufferFile(BufferFile &&other) noexcept;
    BufferFile &operator=(BufferFile &&other) noexcept;
    BufferFile(const BufferFile &) = delete;
    BufferFile &operator=(const BufferFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Opens the file at `path` for reading and writing, created when missing and never truncated;
    // anything but a regular file is refused.
    Outcome open(const QString &path);
    // Takes over an open descriptor (the file written afresh, handed over by its writer); the one held
    // before is closed.
    void adopt(int fd);
    void close();

    // True while `path` still leads to the open file (same device and inode).
    bool isAt(const QString &path) const;
    // Writes all `size` bytes at `offset`; a short write is a failure.
    Outcome write(qint64 offset, const char *data, qint64 size) const;
    // Cuts the file to `size` bytes.
    Outcome truncate(qint64 size) const;
    // Puts every byte written so far on the disk (its data, and the size it needs).
    Outcome sync() const;
    // Reads up to `size` bytes at `offset`; returns the bytes read (fewer at the end of the file), -1 on error.
    qint64 read(qint64 offset, char *out, qint64 size) const;

private:
    int fd_ = -1;
};

}  // namespace vantrel
