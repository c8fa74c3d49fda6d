#pragma once
// The program's serial port to the meter, on QSerialPort: COM n is the device the link COMn in the
// program's folder points to, or else /dev/ttyS<n-1>. A line lost during a run is looked for again only
// where open() found it: the same COMn entry (followed wherever it points by then) or the same device,
// so another device's bytes are never taken for the meter's. QSerialPort reports no line errors or
// modem-line changes, so notified() always carries true here.
#include "meter/port_lock.h"
#include "meter/serial_link.h"
#include "meter/serial_settings.h"

#include <QSerialPort>
#include <QTimer>
#include <optional>

class QSocketNotifier;

namespace vantrel {

class QtSerialLink : public SerialLink {
    Q_OBJECT
public:
    explicit QtSerialLink(const QString &programFolder, QObject *parent = nullptr);
    ~QtSerialLink() override;

    void setPortNumber(int comPort) override;
    int portNumber() const override { return comPort_; }
    bool setSettings(const QString &settings) override;
    // Opens read-only and discards whatever was waiting, so a run never starts on stale bytes.
    Outcome open() override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    QString leftLockQuestion() const override;
    Outcome removeLeftLock() override;

    void setThreshold(int bytes) override;  // below 1: no receive notifications at all
    int threshold() const override { return threshold_; }
    void discardInput() override;
    QByteArray readAll() override;

    void setRetryWhileLost(bool on) override;

    // A device named by its path (/dev/ttyUSB0, /dev/serial/by-id/...) instead of COM n: open() takes
    // it and nothing else, and a lost line is looked for again at this path. Empty: COM n as above.
    void setDevicePath(const QString &path) { devicePath_ = path; }

    QString resolvedDevice(int comPort) const override;

    // For tests only: how often a lost device is tried again (the program keeps the default).
    void setRetryPeriodMs(int ms) { retryTimer_.setInterval(ms); }
    // For tests only: why the last try to open a lost device again failed; empty before the first.
    QString lastRetryFailure() const { return lastRetryFailure_; }
    // For tests only: the folder of the ttyS devices that COM n falls back to (the program keeps /dev).
    void setFallbackFolderForTest(const QString &folder) { fallbackFolder_ = folder; }

private:
    // Where COM n is looked for: its entry in the program's folder when there is one, else the device.
    QString portSource(int comPort) const;
    Outcome openDevice(const QString &source);
    QString openFailure(const QString &device);
    bool applySettings();
    void watchForHangUp();
    void closePort();
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    void loseDevice();
    void retryOpen();

    QString programFolder_;
    QString fallbackFolder_ = QStringLiteral("/dev");
    QString devicePath_;
    QString openedSource_;  // what the last open() found; a lost line is looked for there and nowhere else
    QByteArray chunk_;      // reused by every read, so the receive path allocates nothing per frame
    QSerialPort port_;
    QTimer retryTimer_;
    QSocketNotifier *hangUpWatch_ = nullptr;
    int watchFd_ = -1;
    int comPort_ = 1;
    SerialSettings settings_;
    int threshold_ = 9;
    bool retryWhileLost_ = false;
    bool lost_ = false;
    bool losing_ = false;  // a close for a lost device is queued; the port's notifications mean nothing now
    QString lastRetryFailure_;
    QString lockedDevice_;              // the device the last refusal by a lock file was for
    std::optional<PortLock> leftLock_;  // that lock, when it was one left empty
};

}  // namespace vantrel
