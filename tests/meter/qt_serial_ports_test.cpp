// The stable name of a listed device: the by-id link that leads to it, followed through a chain of
// links as udev makes them, and none for a device no link leads to.
#include "meter/serial/qt_serial_ports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

class QtSerialPortsTest : public QObject {
    Q_OBJECT
private slots:
    void stableNameIsTheLinkThatLeadsToTheDevice()
    {
        QTemporaryDir dir;
        const QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("dev/serial/by-id")));
        for (const char *name : {"dev/ttyUSB0", "dev/ttyUSB1", "dev/ttyS0"}) {
            QFile device(root.filePath(QString::fromLatin1(name)));
            QVERIFY(device.open(QIODevice::WriteOnly));
        }
        const QString byId = root.filePath(QStringLiteral("dev/serial/by-id"));
        // udev's links are relative, ../../ttyUSB0.
        QVERIFY(QFile::link(QStringLiteral("../../ttyUSB0"), byId + QStringLiteral("/usb-Prolific_A1B2-if00-port0")));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("dev/ttyUSB1")),
                            byId + QStringLiteral("/usb-FTDI_C3-if00-port0")));

        QCOMPARE(QtSerialPortList::stableNameOf(root.filePath(QStringLiteral("dev/ttyUSB0")), byId),
                 byId + QStringLiteral("/usb-Prolific_A1B2-if00-port0"));
        QCOMPARE(QtSerialPortList::stableNameOf(root.filePath(QStringLiteral("dev/ttyUSB1")), byId),
                 byId + QStringLiteral("/usb-FTDI_C3-if00-port0"));
        QVERIFY(QtSerialPortList::stableNameOf(root.filePath(QStringLiteral("dev/ttyS0")), byId).isEmpty());
        QVERIFY(QtSerialPortList::stableNameOf(root.filePath(QStringLiteral("dev/ttyACM9")), byId).isEmpty());
        // A system without the folder (no USB adapter ever plugged in).
        QVERIFY(QtSerialPortList::stableNameOf(root.filePath(QStringLiteral("dev/ttyUSB0")),
                                               root.filePath(QStringLiteral("none")))
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(QtSerialPortsTest)
#include "qt_serial_ports_test.moc"
