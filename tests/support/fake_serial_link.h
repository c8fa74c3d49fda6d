#pragma once
// A serial link without a port: the test feeds bytes, decides whether open succeeds, and reads back
// everything the program asked of the port.
#include "meter/serial_link.h"

#include <QStringList>

namespace vantrel {

class FakeSerialLink final : public SerialLink {
    Q_OBJECT
public:
    using SerialLink::SerialLink;

    // What the test controls.
    bool openSucceeds = true;
    bool settingsAccepted = true;
    QString errorDetail = QStringLiteral("/dev/ttyS0: No such file or directory");
    // A refused open() offers to remove a lock file left empty with this question; removing it fails
    // with removeFailure when that is set, and otherwise lets open() succeed.
    QString leftLock;
    QString removeFailure;

    // Appends to the receive buffer and raises the data notification once the threshold is reached,
    // as the real port does. Bytes fed to a closed port are lost.
    void feed(const QByteArray &bytes);
    // A line error or modem-line change: a notification that reports no data.
    void raiseLineError() { emit notified(false); }
    // The other end went away: the port closes itself and says so.
    void loseDevice();
    QByteArray pending() const { return buffer_; }

    // What the program did.
    int openCalls = 0;
    int closeCalls = 0;
    int discardCalls = 0;
    int readCalls = 0;
    int removeCalls = 0;
    QStringList settingsGiven;
    QList<int> thresholdsSet;
    bool retryWhileLost = false;

    void setPortNumber(int comPort) override { port_ = comPort; }
    int portNumber() const override { return port_; }
    bool setSettings(const QString &settings) override;
    Outcome open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    QString leftLockQuestion() const override { return openSucceeds ? QString() : leftLock; }
    Outcome removeLeftLock() override;
    void setThreshold(int bytes) override;
    int threshold() const override { return threshold_; }
    void discardInput() override;
    QByteArray readAll() override;
    void setRetryWhileLost(bool on) override { retryWhileLost = on; }

private:
    int port_ = 1;
    bool open_ = false;
    int threshold_ = 1;
    QByteArray buffer_;
};

}  // namespace vantrel
