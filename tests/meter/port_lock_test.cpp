// Device lock files as serial programs leave them: found under the names they use, read in each of
// their formats, and told apart as a holder that runs and a stale file that outlived its program.
#include "meter/port_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel;

namespace {

// A process number that no process has: a child that has ended and been reaped.
qint64 endedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class PortLockTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        for (const QString &name : QDir(dir_.path()).entryList(QDir::Files))
            QFile::remove(dir_.filePath(name));
    }

    void readsEachFormat_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("lockName");
        QTest::addColumn<QByteArray>("content");  // %PID stands for the holder's number
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("says");
        const QString stale = QStringLiteral("is locked by a stale lock file");
        QTest::newRow("uucp text, ended") << "/dev/ttyUSB0"
                                          << "LCK..ttyUSB0" << QByteArray("%10PID\n") << false << stale;
        QTest::newRow("with program and host, ended")
            << "/dev/ttyUSB0"
            << "LCK..ttyUSB0" << QByteArray("%PID\nminicom\nbench\n") << false << stale;
        QTest::newRow("binary, ended") << "/dev/ttyS1"
                                       << "LCK..ttyS1" << QByteArray("%BIN") << false << stale;
        QTest::newRow("pty, ended") << "/dev/pts/7"
                                    << "LCK..pts_7" << QByteArray("%PID\n") << false << stale;
        QTest::newRow("by its plain name") << "/dev/pts/7"
                                           << "LCK..7" << QByteArray("%PID\n") << false << stale;
        QTest::newRow("running") << "/dev/ttyUSB0"
                                 << "LCK..ttyUSB0" << QByteArray("%10PID\n") << true << "/dev/ttyUSB0 is busy: process";
        QTest::newRow("no number") << "/dev/ttyUSB0"
                                   << "LCK..ttyUSB0" << QByteArray("") << false << "which names no process";
    }
    void readsEachFormat()
    {
        QFETCH(QString, device);
        QFETCH(QString, lockName);
        QFETCH(QByteArray, content);
        QFETCH(bool, running);
        QFETCH(QString, says);
        const qint64 pid = running ? QCoreApplication::applicationPid() : endedPid();
        const qint32 binaryPid = qint32(pid);
        content.replace("%10PID", QByteArray::number(pid).rightJustified(10, ' '));
        content.replace("%PID", QByteArray::number(pid));
        content.replace("%BIN", QByteArray(reinterpret_cast<const char *>(&binaryPid), sizeof binaryPid));
        const QString path = dir_.filePath(lockName);
        QVERIFY(writeFile(path, content));

        const auto lock = findPortLock(device, {dir_.path()});
        QVERIFY(lock);
        QCOMPARE(lock->path, QFileInfo(path).canonicalFilePath());
        QCOMPARE(lock->owner, QFileInfo(path).owner());
        QCOMPARE(lock->running, running);
        const QString text = portLockText(device, *lock);
        QVERIFY2(text.contains(says), qPrintable(text));
        // Which file, whose, and what to do: every text names all three.
        QVERIFY2(text.contains(lock->path) && text.contains(lock->owner), qPrintable(text));
        if (content.isEmpty()) {
            QCOMPARE(lock->pid, 0);
        } else {
            QCOMPARE(lock->pid, pid);
            QVERIFY2(text.contains(QString::number(pid)), qPrintable(text));
        }
        if (running) {
            QCOMPARE(lock->program, QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15));
            QVERIFY2(text.contains("(" + lock->program + ")") && text.contains("Close that program"), qPrintable(text));
        } else {
            QVERIFY2(text.contains("rm " + lock->path), qPrintable(text));
        }
    }

    void theFirstFolderWithALockWins()
    {
        QTemporaryDir second;
        QVERIFY(second.isValid());
        QVERIFY(!findPortLock("/dev/ttyUSB0", {dir_.path(), second.path()}));
        QVERIFY(writeFile(second.filePath("LCK..ttyUSB0"), "1\n"));
        QCOMPARE(findPortLock("/dev/ttyUSB0", {dir_.path(), second.path()})->path,
                 QFileInfo(second.filePath("LCK..ttyUSB0")).canonicalFilePath());
        QVERIFY(writeFile(dir_.filePath("LCK..ttyUSB0"), "1\n"));
        QCOMPARE(findPortLock("/dev/ttyUSB0", {dir_.path(), second.path()})->path,
                 QFileInfo(dir_.filePath("LCK..ttyUSB0")).canonicalFilePath());
        // Another device's lock is not this one's.
        QVERIFY(!findPortLock("/dev/ttyUSB1", {dir_.path(), second.path()}));
    }
};

QTEST_GUILESS_MAIN(PortLockTest)
#include "port_lock_test.moc"
