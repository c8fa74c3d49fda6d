// Which meter a start takes: the lowest free one, or the one asked for; a meter held by a window or a
// logger is refused naming its holder, and is free again once its process is gone, however it went.
#include "platform/meter_folders.h"
#include "platform/meter_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel;

// Claims meters in temporary folders and checks which one a start gets, what a refused start is
// told and when a held meter is free again. A meter stays held as long as the lock in its
// MeterClaim lives, so the tests keep claims in variables and let go with lock.reset(). openMeters
// looks at the same state without changing it. The later tests spoil the lock file or the folder,
// partly behind a live claim, which then has to win its name back through keepAtName.
class MeterLockTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test, so every claim here is made under this name and not
    // under that of the test executable.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("vantrel")); }

    void startsTakeTheLowestFreeMeter()
    {
        QTemporaryDir dir;
        const ProgramFolders located = portableFolders(dir.path());
        // All three claims are made by one process and stay alive together. A lock that the same
        // process could take twice would give each of them meter 1.
        MeterClaim one = claimMeter(located);
        MeterClaim two = claimMeter(located);
        MeterClaim three = claimMeter(located);
        QVERIFY2(one.taken() && two.taken() && three.taken(), qPrintable(one.refusal + two.refusal + three.refusal));
        QCOMPARE(one.folders.programDir, dir.path());
        QCOMPARE(two.folders.programDir, dir.filePath(QStringLiteral("METER2")));
        QCOMPARE(three.folders.meter, 3);
        // Nothing in the test made METER3: the claim makes the folder of the meter it takes.
        QVERIFY(QFileInfo(three.folders.programDir).isDir());
        QCOMPARE(openMeters(dir.path()), QList<int>({1, 2, 3}));

        // Leaves a gap between 1 and 3. The next claim without a number has to fill it with 2 and
        // not go on to 4.
        two.lock.reset();
        QCOMPARE(openMeters(dir.path()), QList<int>({1, 3}));
        // Looking does not take: the meter is still there for the next start.
        const MeterClaim again = claimMeter(located);
        QCOMPARE(again.folders.meter, 2);
        QVERIFY(again.taken());
    }

    void aMeterAskedForThatIsHeldIsRefusedNamingItsHolder()
    {
        QTemporaryDir dir;
        const ProgramFolders located = portableFolders(dir.path());
        const MeterClaim held = claimMeter(located, 2);
        QVERIFY(held.taken());
        // Meters 1 and 3 are free, but a meter asked for by number is never swapped for another.
        const MeterClaim refused = claimMeter(located, 2);
        QVERIFY(!refused.taken());
        QVERIFY(refused.holder);
        // Both claims come from this process, so the holder named is the test itself.
        QCOMPARE(refused.holder->pid, qint64(::getpid()));
        QCOMPARE(refused.holder->host, QSysInfo::machineHostName());
        // A refused claim still says which meter it was about, through its folders.
        QCOMPARE(refused.folders.programDir, held.folders.programDir);
        QCOMPARE(refused.refusal, QStringLiteral("Meter 2 (%1) is open in a window of Vantrel, process %2 on this "
                                                 "computer.")
                                      .arg(QDir::toNativeSeparators(held.folders.programDir))
                                      .arg(::getpid()));
        // Asking for a meter does not take the ones below it.
        const MeterClaim fifth = claimMeter(located, 5);
        QVERIFY(fifth.taken());
        QCOMPARE(openMeters(dir.path()), QList<int>({2, 5}));
        // Meter 1 was free all along, since asking for 2 and 5 left it alone.
        QCOMPARE(claimMeter(located).folders.meter, 1);
    }

    void aMeterOfAProcessThatDiedIsFreeAgain()
    {
        QTemporaryDir dir;
        const ProgramFolders located = portableFolders(dir.path());
        // The child reports through this pipe that it has made its claim, so the parent needs no
        // guessed delay.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The claim stays in scope while the child sleeps in pause(). The child must not return
        // into Qt Test, and _exit runs no destructors, so the temporary folder the parent still
        // uses is not deleted from here.
        if (child == 0) {
            const MeterClaim claim = claimMeter(located);
            const char said = claim.taken() ? 'y' : 'n';
            (void)!::write(ready[1], &said, 1);
            ::pause();
            ::_exit(0);
        }
        char said = 0;
        // Blocks until the child has written its byte; the claims after this line therefore meet a
        // meter that is already held.
        QCOMPARE(::read(ready[0], &said, 1), ssize_t(1));
        QCOMPARE(said, 'y');
        const MeterClaim refused = claimMeter(located, 1);
        QVERIFY(!refused.taken());
        // The pid is the child's, so the holder is known across processes and is not simply the
        // one asking.
        QCOMPARE(refused.holder->pid, qint64(child));
        QCOMPARE(claimMeter(located).folders.meter, 2);

        ::kill(child, SIGKILL);
        // kill only sends the signal. Once waitpid returns, the child is gone and the system has
        // closed its files; a claim made earlier could still find meter 1 held. SIGKILL leaves the
        // child no chance to tidy up, so the lock has to fall without its help.
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        ::close(ready[0]);
        ::close(ready[1]);
        const MeterClaim after = claimMeter(located);
        QVERIFY(after.taken());
        QCOMPARE(after.folders.meter, 1);
    }

    void whenEveryMeterIsOpenTheStartIsRefused()
    {
        QTemporaryDir dir;
        const ProgramFolders located = portableFolders(dir.path());
        // Keeps every claim alive. If each were dropped at the end of its round, all sixteen
        // rounds would take meter 1.
        std::vector<MeterClaim> claims;
        for (int meter = kFirstMeter; meter <= kLastMeter; ++meter) {
            claims.push_back(claimMeter(located));
            QVERIFY(claims.back().taken());
        }
        // With 1 to 16 held there is no seventeenth to move on to, so the refusal speaks of the
        // whole folder instead of one holder.
        const MeterClaim none = claimMeter(located);
        QVERIFY(!none.taken());
        QCOMPARE(none.refusal, QStringLiteral("All 16 meters of the folder %1 are open. Close the window of one of "
                                              "them first.")
                                   .arg(QDir::toNativeSeparators(dir.path())));
    }

    void aLockThatIsNoFileIsSaidAndNotWaitedOn()
    {
        QTemporaryDir dir;
        // Opening a FIFO normally waits until its other end is opened, which nobody does here; a
        // claim that opened it that way would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("METER.lock"))).constData(), 0600), 0);
        const MeterClaim claim = claimMeter(portableFolders(dir.path()));
        QVERIFY(!claim.taken());
        // The lock itself is at fault and nobody has the meter. A refusal can thus come without a
        // holder, and code that reads one must check for it first.
        QVERIFY(!claim.holder);
        // Not passed over for meter 2: the user is to see what is wrong with meter 1.
        QCOMPARE(claim.folders.meter, 1);
        QVERIFY2(claim.refusal.startsWith(QStringLiteral("Cannot take meter 1: its lock ")), qPrintable(claim.refusal));
        // A meter that can't be locked does not count as open.
        QVERIFY(openMeters(dir.path()).isEmpty());
    }

    // METER.lock removed or replaced from outside while its meter is held: the holder locks the name
    // again, so the next start is refused as before. A start that took the meter in between is told,
    // and the meter is taken back once that start has let it go.
    void aLockRemovedFromOutsideIsTakenAgain_data()
    {
        QTest::addColumn<int>("meter");
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("as it was") << 1 << "";
        QTest::newRow("removed") << 1 << "remove";
        QTest::newRow("replaced by another file") << 1 << "replace";
        // Uses meter 2 because meter 1's folder is the temporary folder itself.
        QTest::newRow("folder removed") << 2 << "remove folder";
        QTest::newRow("taken by another start") << 1 << "take";
        QTest::newRow("a FIFO at its name") << 1 << "fifo";
    }
    void aLockRemovedFromOutsideIsTakenAgain()
    {
        QFETCH(int, meter);
        QFETCH(QString, meanwhile);
        QTemporaryDir dir;
        const ProgramFolders located = portableFolders(dir.path());
        const MeterClaim held = claimMeter(located, meter);
        QVERIFY(held.taken());
        const QString folder = held.folders.programDir;
        const QString path = QDir(folder).filePath(QStringLiteral("METER.lock"));

        // Declared out here so that its lock outlives the block that fills it and is still held
        // when keepAtName runs.
        MeterClaim other;
        if (meanwhile == "remove" || meanwhile == "take" || meanwhile == "fifo")
            QVERIFY(QFile::remove(path));
        // rename puts the new file in place in one step, so there is always a METER.lock at the
        // path, only no longer the one that was locked.
        if (meanwhile == "replace") {
            QFile file(dir.filePath(QStringLiteral("new")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0);
        }
        if (meanwhile == "remove folder")
            QVERIFY(QDir(folder).removeRecursively());
        // The name is gone at this point, so this start finds nothing that stops it and locks a
        // new file of its own.
        if (meanwhile == "take") {
            other = claimMeter(located, meter);
            QVERIFY(other.taken());  // what went wrong before: two starts held one meter
        }
        if (meanwhile == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

        // Succeeds when the lock is still at its name or can be put back there, making the folder
        // again if need be. Of the six rows, only "take" and "fifo" fail here.
        const Outcome kept = held.lock->keepAtName();
        // Both failure messages open with this text; it ends in a comma because each goes on with
        // its own reason.
        const QString lost = QStringLiteral("The lock file of meter %1, %2, was removed or replaced from outside, ")
                                 .arg(meter)
                                 .arg(QDir::toNativeSeparators(path));
        if (meanwhile == "take") {
            QVERIFY(!kept.ok);
            QCOMPARE(kept.message, lost
                                       + QStringLiteral("and another start has taken the meter meanwhile. Meter 1 (%1) "
                                                        "is open in a window of Vantrel, process %2 on this computer. "
                                                        "A meter is logged by one window or vantrel-log at a time: "
                                                        "close one of the two.")
                                             .arg(QDir::toNativeSeparators(folder))
                                             .arg(::getpid()));
            // Frees the name, so that the second keepAtName below can take the meter back.
            other.lock.reset();
        } else if (meanwhile == "fifo") {
            // The FIFO is removed again after these checks, as a failed attempt must not spoil the
            // lock for the next one.
            QVERIFY(!kept.ok);
            QVERIFY2(kept.message.startsWith(lost + "and it cannot be locked again. Cannot take meter 1: its lock "),
                     qPrintable(kept.message));
            QVERIFY(QFile::remove(path));
        } else {
            QVERIFY2(kept.ok, qPrintable(kept.message));
        }
        // Looked at again, the meter is held at its name: the next start of it is refused.
        const Outcome again = held.lock->keepAtName();
        QVERIFY2(again.ok, qPrintable(again.message));
        // Exactly one entry: the meter is neither lost nor held under a second number.
        QCOMPARE(openMeters(dir.path()), QList<int>{meter});
        const MeterClaim next = claimMeter(located, meter);
        QVERIFY(!next.taken());
        QCOMPARE(next.holder->pid, qint64(::getpid()));
    }

    // What stands where a meter's folder is to be made is said, not only that it could not be made.
    void aMeterFolderThatCannotBeMadeSaysWhy_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QString>("why");
        QTest::newRow("a file") << "file"
                                << "a file of that name is in the way";
        QTest::newRow("a FIFO") << "fifo"
                                << "a file of that name is in the way";
        // A check that follows links would find nothing at this name, although the name is taken
        // and no folder can be made there.
        QTest::newRow("a dangling link") << "link"
                                         << "a link of that name that leads nowhere is in the way";
    }
    void aMeterFolderThatCannotBeMadeSaysWhy()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString meter2 = dir.filePath(QStringLiteral("METER2"));
        const QByteArray name = QFile::encodeName(meter2);
        if (inTheWay == "file") {
            QFile file(meter2);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (inTheWay == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // The target is relative, so it is looked up in the temporary folder, where nothing of
        // that name exists.
        if (inTheWay == "link")
            QCOMPARE(::symlink("nowhere", name.constData()), 0);
        const MeterClaim claim = claimMeter(portableFolders(dir.path()), 2);
        QVERIFY(!claim.taken());
        QCOMPARE(
            claim.refusal,
            QStringLiteral("Cannot make the folder of meter 2, %1: %2.").arg(QDir::toNativeSeparators(meter2), why));
    }

    void aCopyWithoutAFolderTakesNoMeter()
    {
        // A reason already found while locating the folders reaches the user word for word.
        // Folders that were never filled in, and so carry no reason, are turned down as well.
        ProgramFolders refused;
        refused.usable = Outcome::failure(QStringLiteral("HOME is not set."));
        QCOMPARE(claimMeter(refused).refusal, refused.usable.message);
        QVERIFY(!claimMeter(ProgramFolders{}).taken());
    }
};

QTEST_GUILESS_MAIN(MeterLockTest)
#include "meter_lock_test.moc"
