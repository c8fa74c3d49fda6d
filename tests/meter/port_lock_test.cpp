// Device lock files as serial programs leave them: found under the names they use, read in each of
// their formats, and told apart as a holder that runs, a stale file that outlived its program, and an
// empty one that is being written or was left so; only that very left one is ever removed.
#include "meter/port_lock.h"

#include <QCoreApplication>
#include <QDateTime>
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

// The file as its program left it that many seconds ago.
bool age(const QString &path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
           && file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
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
        QTest::addColumn<int>("agedS");  // how long ago the file was written
        QTest::addColumn<QString>("says");
        const QString stale = QStringLiteral("is locked by a stale lock file");
        QTest::newRow("uucp text, ended") << "/dev/ttyUSB0"
                                          << "LCK..ttyUSB0" << QByteArray("%10PID\n") << false << 0 << stale;
        QTest::newRow("with program and host, ended")
            << "/dev/ttyUSB0"
            << "LCK..ttyUSB0" << QByteArray("%PID\nminicom\nbench\n") << false << 0 << stale;
        QTest::newRow("binary, ended") << "/dev/ttyS1"
                                       << "LCK..ttyS1" << QByteArray("%BIN") << false << 0 << stale;
        QTest::newRow("pty, ended") << "/dev/pts/7"
                                    << "LCK..pts_7" << QByteArray("%PID\n") << false << 0 << stale;
        QTest::newRow("by its plain name") << "/dev/pts/7"
                                           << "LCK..7" << QByteArray("%PID\n") << false << 0 << stale;
        QTest::newRow("running") << "/dev/ttyUSB0"
                                 << "LCK..ttyUSB0" << QByteArray("%10PID\n") << true << 0
                                 << "/dev/ttyUSB0 is busy: process";
        QTest::newRow("no number") << "/dev/ttyUSB0"
                                   << "LCK..ttyUSB0" << QByteArray("none\n") << false << 0 << "which names no process";
        // A kill between making the file and writing the number into it leaves it empty.
        QTest::newRow("empty, just made") << "/dev/pts/0"
                                          << "LCK..pts_0" << QByteArray() << false << 0 << "made just now";
        QTest::newRow("empty, left") << "/dev/pts/0"
                                     << "LCK..pts_0" << QByteArray() << false << 10
                                     << "is locked by an empty lock file";
    }
    void readsEachFormat()
    {
        QFETCH(QString, device);
        QFETCH(QString, lockName);
        QFETCH(QByteArray, content);
        QFETCH(bool, running);
        QFETCH(int, agedS);
        QFETCH(QString, says);
        const bool namesPid = content.contains("PID") || content.contains("BIN");
        const qint64 pid = running ? QCoreApplication::applicationPid() : endedPid();
        const qint32 binaryPid = qint32(pid);
        content.replace("%10PID", QByteArray::number(pid).rightJustified(10, ' '));
        content.replace("%PID", QByteArray::number(pid));
        content.replace("%BIN", QByteArray(reinterpret_cast<const char *>(&binaryPid), sizeof binaryPid));
        const QString path = dir_.filePath(lockName);
        QVERIFY(writeFile(path, content));
        if (agedS > 0)
            QVERIFY(age(path, agedS));

        const auto lock = findPortLock(device, {dir_.path()});
        QVERIFY(lock);
        QCOMPARE(lock->path, QFileInfo(path).canonicalFilePath());
        QCOMPARE(lock->owner, QFileInfo(path).owner());
        QCOMPARE(lock->running, running);
        const QString text = portLockText(device, *lock);
        QVERIFY2(text.contains(says), qPrintable(text));
        // Which file, whose, and what to do: every text names all three.
        QVERIFY2(text.contains(lock->path) && text.contains(lock->owner), qPrintable(text));
        QCOMPARE(lock->empty, content.isEmpty());
        QCOMPARE(leftEmpty(*lock), content.isEmpty() && agedS > 0);
        if (!namesPid) {
            QCOMPARE(lock->pid, 0);
        } else {
            QCOMPARE(lock->pid, pid);
            QVERIFY2(text.contains(QString::number(pid)), qPrintable(text));
        }
        if (running) {
            QCOMPARE(lock->program, QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15));
            QVERIFY2(text.contains("(" + lock->program + ")") && text.contains("Close that program"), qPrintable(text));
        } else if (content.isEmpty() && agedS == 0) {
            // Its program may be writing it now: waiting is the advice, not removing it.
            QVERIFY2(text.contains("start again in a few seconds") && !text.contains("rm "), qPrintable(text));
        } else {
            QVERIFY2(text.contains("rm " + lock->path), qPrintable(text));
        }
        if (leftEmpty(*lock))
            QVERIFY2(text.contains("a program ended while it was taking the port"), qPrintable(text));
    }

    // Only the empty file the user was asked about is removed: one written or made anew since is
    // somebody's lock, and one that is gone needs nothing.
    void removesOnlyTheLockItFound_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("removed");
        QTest::newRow("as found") << "" << true;
        QTest::newRow("written since") << "write" << false;
        QTest::newRow("made anew") << "replace" << false;
        QTest::newRow("gone") << "remove" << true;
    }
    void removesOnlyTheLockItFound()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, removed);
        const QString path = dir_.filePath("LCK..ttyUSB0");
        QVERIFY(writeFile(path, {}));
        QVERIFY(age(path, 10));
        const auto lock = findPortLock("/dev/ttyUSB0", {dir_.path()});
        QVERIFY(lock && leftEmpty(*lock));
        const QString question = removeLeftLockQuestion("/dev/ttyUSB0", *lock);
        QVERIFY2(question.contains(lock->path) && question.endsWith("Remove that file and open the port?"),
                 qPrintable(question));

        if (meanwhile == "write")
            QVERIFY(writeFile(path, "4242\n"));
        if (meanwhile == "replace") {
            // Made beside it first, so that the new file cannot have the old one's number.
            const QString other = dir_.filePath("other");
            QVERIFY(writeFile(other, {}));
            QVERIFY(age(other, 10));
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        }
        if (meanwhile == "remove")
            QVERIFY(QFile::remove(path));

        const Outcome outcome = removeLeftLock(*lock);
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QCOMPARE(QFileInfo::exists(path), !removed && meanwhile != "remove");
    }

    void aFreshEmptyLockIsNeverRemoved()
    {
        const QString path = dir_.filePath("LCK..ttyUSB0");
        QVERIFY(writeFile(path, {}));
        auto lock = findPortLock("/dev/ttyUSB0", {dir_.path()});
        QVERIFY(lock && lock->empty && lock->removable);
        QVERIFY(!leftEmpty(*lock));
        // Even when told of as left: the file is looked at again before it goes.
        lock->ageMs = kFreshPortLockMs;
        QVERIFY(removeLeftLock(*lock).ok);
        QVERIFY(QFileInfo::exists(path));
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
