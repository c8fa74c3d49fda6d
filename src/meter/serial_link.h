#pragma once
// What the program needs of its serial port to the meter. The real one sits on QSerialPort;
// tests use a fake that they feed from a QByteArray.
#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/outcome.h"

namespace vantrel {

class SerialLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialLink() override = default;

    virtual void setPortNumber(int comPort) = 0;  // COM 1..4
    virtual int portNumber() const = 0;
    // "4800,n,8,1": baud, parity, data bits, stop bits. False when the text is refused.
    virtual bool setSettings(const QString &settings) = 0;
    // On failure the message names the device that was tried and the system's reason, for the person
    // who must fix it.
    virtual Outcome open() = 0;
    virtual void close() = 0;  // closing a closed port is a no-op
    // When the last open() was refused by a lock file that no running program can be writing (one left
    // empty by a program that ended while it took the port): the offer to remove it, as a question for
    // the user. Empty otherwise.
    virtual QString leftLockQuestion() const { return {}; }
    // Removes that lock file, if it is still the one the question named; the next open() tells whatever
    // stands in the way then.
    virtual Outcome removeLeftLock() { return Outcome::success(); }
    virtual bool isOpen() const = 0;
    // The device COM n stands for now, for the user to see where a port leads; empty when the link
    // stands for no device (a number outside 1..4, or a link without one).
    virtual QString resolvedDevice(int comPort) const
    {
        Q_UNUSED(comPort);
        return {};
    }

    // A chunk is handed over only once at least this many bytes are waiting, and then it is all of them.
    virtual void setThreshold(int bytes) = 0;
    virtual int threshold() const = 0;
    virtual void discardInput() = 0;  // a no-op on a closed port
    virtual QByteArray readAll() = 0;

    // While on, a device that was lost (unplugged, other side closed) is reopened every few seconds
    // with the last settings, threshold 9 and a discard: the same device only, as open() found it,
    // never another one that has appeared where the port would be looked for at a new open().
    virtual void setRetryWhileLost(bool on) = 0;

signals:
    // The receive notification; dataReceived is false for line errors and modem-line changes.
    void notified(bool dataReceived);
    // The device went away during a run; the link has closed it itself.
    void deviceLost();
    // A lost device was opened again.
    void deviceRestored();
};

}  // namespace vantrel
