#pragma once
// The program's serial port to the meter, on QSerialPort: COM n is the device the link COMn in the
// program's folder points to, or else /dev/ttyS<n-1>. A line lost during a run is looked for again only
// where open() found it: the same COMn entry (followed wherever it points by then) or the same device,
// so another device's bytes are never taken for the meter's. QSerialPort reports no line errors or
// modem-line changes, so notified() always carries true here.
#include "meter/serial_link.h"
#include "meter/serial_settings.h"

#include <QSerialPort>
#include <QTimer>

class QSocketNotifier;

class QtSerialLink : public SerialLink {
    Q_OBJECT
public:
    explicit QtSerialLink(const QString &programFolder, QObject *parent = nullptr);
    ~QtSerialLink() override;

    void setPortNumber(int comPort) override;
    int portNumber() const override { return m_comPort; }
    bool setSettings(const QString &settings) override;
    // Opens read-only and discards whatever was waiting, so a run never starts on stale bytes.
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    QString lastErrorDetail() const override { return m_lastErrorDetail; }

    void setThreshold(int bytes) override;  // below 1: no receive notifications at all
    int threshold() const override { return m_threshold; }
    void discardInput() override;
    QByteArray readAll() override;

    void setRetryWhileLost(bool on) override;

    // A device named by its path (/dev/ttyUSB0, /dev/serial/by-id/...) instead of COM n: open() takes
    // it and nothing else, and a lost line is looked for again at this path. Empty: COM n as above.
    void setDevicePath(const QString &path) { m_devicePath = path; }

    QString resolvedDevice(int comPort) const override;

    // For tests only: how often a lost device is tried again (the program keeps the default).
    void setRetryPeriodMs(int ms) { m_retryTimer.setInterval(ms); }
    // For tests only: the folder of the ttyS devices that COM n falls back to (the program keeps /dev).
    void setFallbackFolderForTest(const QString &folder) { m_fallbackFolder = folder; }

private:
    // Where COM n is looked for: its entry in the program's folder when there is one, else the device.
    QString portSource(int comPort) const;
    bool openDevice(const QString &source);
    bool applySettings();
    void watchForHangUp();
    void closePort();
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    void loseDevice();
    void retryOpen();

    QString m_programFolder;
    QString m_fallbackFolder = QStringLiteral("/dev");
    QString m_devicePath;
    QString m_openedSource;  // what the last open() found; a lost line is looked for there and nowhere else
    QByteArray m_chunk;      // reused by every read, so the receive path allocates nothing per frame
    QSerialPort m_port;
    QTimer m_retryTimer;
    QSocketNotifier *m_hangUpWatch = nullptr;
    int m_watchFd = -1;
    int m_comPort = 1;
    SerialSettings m_settings;
    int m_threshold = 9;
    bool m_retryWhileLost = false;
    bool m_lost = false;
    bool m_losing = false;  // a close for a lost device is queued; the port's notifications mean nothing now
    QString m_lastErrorDetail;
};
