// COM n assigned, replaced and cleared as the link COMn in the program's folder; what is not a link stays.
#include "meter/com_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

// Each test works in its own QTemporaryDir, so the links land in a folder that is removed with the
// object and a COM number can be reused freely between tests.
class ComLinksTest : public QObject {
    Q_OBJECT
private slots:
    void linkIsMadeReplacedAndCleared()
    {
        QTemporaryDir dir;
        const QString com2 = dir.path() + QStringLiteral("/COM2");
        QVERIFY(assignComLink(dir.path(), 2, QStringLiteral("/dev/serial/by-id/usb-adapter-port0")).ok);
        // symLinkTarget reads the path stored in the link, so the check works on a machine where
        // no such device exists.
        QCOMPARE(QFileInfo(com2).symLinkTarget(), QStringLiteral("/dev/serial/by-id/usb-adapter-port0"));
        QVERIFY(assignComLink(dir.path(), 2, QStringLiteral("/dev/ttyUSB1")).ok);
        QCOMPARE(comLinkTarget(dir.path(), 2), QStringLiteral("/dev/ttyUSB1"));
        QVERIFY(!QFileInfo::exists(com2 + QStringLiteral(".new")));
        QVERIFY(clearComLink(dir.path(), 2).ok);
        // isSymLink looks at the entry itself; exists() follows the link and is false for one
        // whose device is absent, so it could not tell a cleared link from a dangling one.
        QVERIFY(!QFileInfo(com2).isSymLink());
        QVERIFY(clearComLink(dir.path(), 2).ok);  // nothing there: nothing to do
        QCOMPARE(comLinkTarget(dir.path(), 2), QString());
    }

    void userEntriesAreLeftAlone_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("regular file") << false;
        QTest::newRow("folder") << true;
    }
    void userEntriesAreLeftAlone()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString com3 = dir.path() + QStringLiteral("/COM3");
        if (folder) {
            QVERIFY(QDir().mkdir(com3));
        } else {
            QFile f(com3);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        // A braced list is evaluated left to right: assign runs first, then clear, so clear's
        // message also shows what the refused assign left in place.
        for (const Outcome &r :
             {assignComLink(dir.path(), 3, QStringLiteral("/dev/ttyUSB0")), clearComLink(dir.path(), 3)}) {
            QVERIFY(!r.ok);
            QVERIFY2(r.message.contains(folder ? QStringLiteral("is a folder, not a link")
                                               : QStringLiteral("is a file, not a link")),
                     qPrintable(r.message));
        }
        QCOMPARE(QFileInfo(com3).isDir(), folder);
        QVERIFY(!QFileInfo(com3).isSymLink());
    }

    void refusals_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("device");
        // The device path is valid here, leaving the port number as the only cause of refusal; the
        // next two rows turn that round with port 1.
        QTest::newRow("no COM 5") << 5 << "/dev/ttyUSB0";
        QTest::newRow("empty path") << 1 << "";
        QTest::newRow("relative path") << 1 << "ttyUSB0";
    }
    void refusals()
    {
        QFETCH(int, port);
        QFETCH(QString, device);
        QTemporaryDir dir;
        const Outcome r = assignComLink(dir.path(), port, device);
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void unwritableFolderIsSaid()
    {
        QTemporaryDir dir;
        // The parent exists but the subfolder does not, so making the link fails even for a user
        // whom permission bits do not stop.
        const Outcome r = assignComLink(dir.path() + QStringLiteral("/missing"), 1, QStringLiteral("/dev/ttyS0"));
        QVERIFY(!r.ok);
        QVERIFY(r.message.startsWith(QStringLiteral("Cannot make the link")));
    }
};

QTEST_GUILESS_MAIN(ComLinksTest)
#include "com_links_test.moc"
