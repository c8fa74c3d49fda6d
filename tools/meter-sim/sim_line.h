#pragma once
// The line the simulated meter talks on: a pseudo-terminal of its own or a real serial device.
// Writes never block and never let more than the current frame pile up for a reader that is not reading.
#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/outcome.h"

namespace vantrel {

class SimLine {
public:
    ~SimLine();
    SimLine(const SimLine &) = delete;
    SimLine &operator=(const SimLine &) = delete;

    // A new pseudo-terminal, its slave side kept open and raw.
    static OutcomeOf<std::unique_ptr<SimLine>> openPty();
    // A serial device set raw at 4800 8N1 without flow control.
    static OutcomeOf<std::unique_ptr<SimLine>> openDevice(const QString &path);

    // What a reader opens: the pty's slave path, or the device path.
    QString path() const { return path_; }

    // Called before each frame: what the reader left unread (or the device has not sent yet) is dropped,
    // as a real meter's old frames are gone from the wire by the time the next one starts.
    void dropStale();
    // Bytes still queued for the reader (pty) or for the wire (device).
    int queued() const;

    // Writes what fits without waiting; returns the bytes written. A full queue or a vanished
    // reader costs the bytes, never a stall: the meter does not wait for anyone either.
    qsizetype write(const QByteArray &bytes);
    // The last write's error text, empty after a clean write.
    QString lastError() const { return lastError_; }

private:
    SimLine(int writeFd, int holdFd, QString path, bool isPty);

    int writeFd_ = -1;  // pty master, or the device
    int holdFd_ = -1;   // pty slave held open so the line never reads as hung up; -1 for a device
    QString path_;
    bool isPty_ = false;
    QString lastError_;
};

}  // namespace vantrel
