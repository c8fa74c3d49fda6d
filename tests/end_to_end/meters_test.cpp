// Several meters of one copy as the user runs them, each a process of its own: a meter is one window's
// or one vantrel-log's at a time, a second start of an open meter brings its window to the front, and
// after a crash with two meters logging each start takes up its own meter's run.
#include "meter_sim.h"
#include "running_output.h"

#include "platform/meter_folders.h"
#include "platform/meter_lock.h"
#include "settings/settings_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>

using namespace vantrel;

namespace {

constexpr char kScenario[] = "func DCV\nshow 1.234 for 1s\nshow -2.345 for 1s\n";

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VANTREL_RUNNING_YES"), QStringLiteral("1"));
    env.insert(QStringLiteral("VANTREL_RUNNING_OK"), QStringLiteral("1"));
    return env;
}

// A window of the copy, started Start pressed, and what it has said so far.
struct Window : RunningOutput {
    QProcess process;

    Window(const QString &program, const QStringList &args)
    {
        process.setProcessEnvironment(programEnvironment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, args);
    }
    ~Window()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    void read() { (void)readFrom(process); }
    bool waitFor(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(
            [&] {
                read();
                return done();
            },
            60000);
    }
    bool waitLogging(qint64 beyond)
    {
        return waitFor([&] { return taken >= 0 && samples > beyond; });
    }
};

struct Run {
    int status = -1;
    QString out, err;
};

Run runToEnd(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(programEnvironment());
    p.start(program, args);
    Run run;
    const bool ended = p.waitForFinished(60000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    run.status = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    if (run.status < 0)
        qWarning("%s %s", ended ? "crashed" : "did not end", qPrintable(run.out + run.err));
    return run;
}

}  // namespace

class MetersTest : public QObject {
    Q_OBJECT
private slots:
    // A portable copy: the window (the test build of it, which presses Start) and vantrel-log side by
    // side in a folder of their own, a simulator for meter 1 and one for meter 2.
    void init()
    {
        copy = std::make_unique<QTemporaryDir>();
        window = copy->filePath(QStringLiteral("vantrel"));
        logger = copy->filePath(QStringLiteral("vantrel-log"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/vantrel-running"), window));
        QVERIFY(QFile::copy(QStringLiteral(VANTREL_BIN_DIR "/vantrel-log"), logger));
        meter2 = copy->filePath(QStringLiteral("METER2"));
        QVERIFY(QDir().mkpath(meter2));
        sim1 = std::make_unique<MeterSim>();
        sim2 = std::make_unique<MeterSim>();
        QVERIFY(sim1->start(copy->path(), kScenario));
        QVERIFY(sim2->start(meter2, kScenario));
    }
    void cleanup()
    {
        sim1.reset();
        sim2.reset();
        copy.reset();
    }

    void aMeterIsOneWindowsOrOneLoggersAtATime()
    {
        auto first = std::make_unique<Window>(window, QStringList{});
        QVERIFY(first->waitLogging(0));
        QCOMPARE(first->title, QStringLiteral("Vantrel 1.0"));
        const QString held = QStringLiteral("Meter 1 (%1) is open in a window of Vantrel, process %2 on this computer. "
                                            "A meter is logged by one window or vantrel-log at a time: close that one "
                                            "first, or log another meter.\n")
                                 .arg(QDir::toNativeSeparators(copy->path()))
                                 .arg(first->process.processId());
        const Run refused = runToEnd(
            logger, {QStringLiteral("--meter"), QStringLiteral("1"), QStringLiteral("-n"), QStringLiteral("1")});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, QStringLiteral("vantrel-log: ") + held);
        QCOMPARE(refused.out, QString());

        // A second start of meter 1 brings its window to the front, and ends.
        const Run again = runToEnd(window, {QStringLiteral("--meter"), QStringLiteral("1")});
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out, QStringLiteral("vantrel: Meter 1 is open; its window is brought to the front\n"));
        QVERIFY(first->waitFor([&] { return first->forward; }));

        // Its window closed, meter 1 is vantrel-log's, and then a window of it is refused.
        first->process.terminate();
        QVERIFY(first->process.waitForFinished(30000));
        QProcess log;
        log.start(logger, {QStringLiteral("--meter"), QStringLiteral("1")});
        QVERIFY(QTest::qWaitFor(
            [&] { return log.readAllStandardOutput().contains("V\r\n") || log.state() == QProcess::NotRunning; },
            30000));
        QCOMPARE(log.state(), QProcess::Running);
        const Run window1 = runToEnd(window, {QStringLiteral("--meter"), QStringLiteral("1")});
        QCOMPARE(window1.status, 1);
        QVERIFY2(
            window1.err.contains(
                QStringLiteral("vantrel: Meter 1 (%1) is open in vantrel-log, process %2 on this computer. A meter "
                               "is logged by one window or vantrel-log at a time: close that one first, or open "
                               "another meter.\n")
                    .arg(QDir::toNativeSeparators(copy->path()))
                    .arg(log.processId())),
            qPrintable(window1.err));
        QVERIFY(window1.out.startsWith(QStringLiteral("box: Meter 1 (")));
        log.terminate();
        QVERIFY(log.waitForFinished(30000));
        QCOMPARE(log.exitCode(), 0);
        // What it logged went to meter 1's buffer, beside the window's samples.
        QVERIFY(QFileInfo(copy->filePath(QStringLiteral("BUFFER.SWP"))).size() > 0);
        QVERIFY(!QFileInfo::exists(meter2 + QStringLiteral("/BUFFER.SWP")));
    }

    // METER.lock removed from outside while the window holds meter 1: the window locks it again within
    // a few seconds, so that a later start is refused. One that took meter 1 in between is told once in
    // the window, which takes meter 1 back when it is free.
    void aMeterLockRemovedFromOutsideIsTakenAgain()
    {
        Window first(window, QStringList{});
        QVERIFY(first.waitLogging(0));
        const QString lockPath = copy->filePath(QStringLiteral("METER.lock"));
        QVERIFY(QFile::remove(lockPath));
        QVERIFY(QTest::qWaitFor([&] { return openMeters(copy->path()).contains(1); }, 10000));

        QVERIFY(QFile::remove(lockPath));
        MeterClaim between = claimMeter(portableFolders(copy->path()), 1);
        QVERIFY(between.taken());
        const QString told = QStringLiteral("The lock file of meter 1, %1, was removed or replaced from outside, and "
                                            "another start has taken the meter meanwhile. Meter 1 (%2) is open in %3, "
                                            "process %4 on this computer.")
                                 .arg(QDir::toNativeSeparators(lockPath), QDir::toNativeSeparators(copy->path()),
                                      QCoreApplication::applicationName())
                                 .arg(QCoreApplication::applicationPid());
        const auto toldTimes = [&] {
            return std::count_if(first.boxes.cbegin(), first.boxes.cend(),
                                 [&](const QString &box) { return box.startsWith(told); });
        };
        QVERIFY(first.waitFor([&] { return toldTimes() > 0; }));
        QTest::qWait(5000);  // two more looks at the lock
        first.read();
        QCOMPARE(toldTimes(), 1);
        QVERIFY(first.samples > 0 && first.process.state() == QProcess::Running);

        between.lock.reset();
        QVERIFY(QTest::qWaitFor([&] { return openMeters(copy->path()).contains(1); }, 10000));
        // The holder's number follows the lock into the file a moment later.
        MeterClaim after;
        QVERIFY(QTest::qWaitFor(
            [&] {
                after = claimMeter(portableFolders(copy->path()), 1);
                return after.taken() || (after.holder && after.holder->pid != 0);
            },
            5000));
        QVERIFY(!after.taken());
        QCOMPARE(after.holder->pid, first.process.processId());
    }

    // vantrel-log holding meter 1 does as the window does: a METER.lock removed from outside is locked
    // again, and a start that took meter 1 in between is said once on standard error.
    void vantrelLogTakesItsMeterLockAgain()
    {
        QProcess log;
        log.setProcessEnvironment(programEnvironment());
        log.start(logger, {QStringLiteral("--meter"), QStringLiteral("1")});
        QByteArray err;
        QVERIFY(QTest::qWaitFor(
            [&] { return log.readAllStandardOutput().contains("V\r\n") || log.state() == QProcess::NotRunning; },
            30000));
        QCOMPARE(log.state(), QProcess::Running);
        const QString lockPath = copy->filePath(QStringLiteral("METER.lock"));
        QVERIFY(QFile::remove(lockPath));
        QVERIFY(QTest::qWaitFor([&] { return openMeters(copy->path()).contains(1); }, 10000));

        QVERIFY(QFile::remove(lockPath));
        MeterClaim between = claimMeter(portableFolders(copy->path()), 1);
        QVERIFY(between.taken());
        const QByteArray told = QStringLiteral("The lock file of meter 1, %1, was removed or replaced from outside")
                                    .arg(QDir::toNativeSeparators(lockPath))
                                    .toLocal8Bit();
        QVERIFY(QTest::qWaitFor(
            [&] {
                err += log.readAllStandardError();
                return err.contains(told);
            },
            10000));
        QTest::qWait(5000);  // two more looks at the lock
        err += log.readAllStandardError();
        QCOMPARE(err.count(told), 1);
        between.lock.reset();
        QVERIFY(QTest::qWaitFor([&] { return openMeters(copy->path()).contains(1); }, 10000));
        log.terminate();
        QVERIFY(log.waitForFinished(30000));
        QCOMPARE(log.exitCode(), 0);
    }

    void afterACrashEachMeterTakesUpItsOwnRun()
    {
        // Meter 2 samples every 2 s, as its own DEFAULT.CFG says, so that the two runs differ in length.
        QVERIFY(SAVE_SETTINGS(meter2, SettingsRecord::fromState(1, 2000, PlotAppearance{})).ok);
        auto one = std::make_unique<Window>(window, QStringList{});
        QVERIFY(one->waitLogging(0));
        auto two = std::make_unique<Window>(window, QStringList{});
        QVERIFY(two->waitLogging(2));
        QVERIFY(one->waitFor([&] { return one->samples >= two->samples + 3; }));
        QCOMPARE(two->title, QStringLiteral("Vantrel 1.0 - Meter 2"));
        // A third while the two log: meter 3, a folder of its own beside theirs.
        {
            Window three(window, QStringList{});
            QVERIFY(three.waitFor([&] { return three.taken >= 0; }));
            QCOMPARE(three.title, QStringLiteral("Vantrel 1.0 - Meter 3"));
            QVERIFY(QFileInfo::exists(copy->filePath(QStringLiteral("METER3/METER.lock"))));
        }
        // Both windows die at once; each start after it takes a meter that is free again, with its run.
        QCOMPARE(::kill(pid_t(one->process.processId()), SIGKILL), 0);
        QCOMPARE(::kill(pid_t(two->process.processId()), SIGKILL), 0);
        QVERIFY(one->process.waitForFinished(30000) && two->process.waitForFinished(30000));
        one->read();
        two->read();
        QVERIFY(one->samples > two->samples + 1);  // so that a run offered to the wrong meter shows

        Window first(window, QStringList{});
        QVERIFY(first.waitFor([&] { return first.taken >= 0; }));
        QCOMPARE(first.title, QStringLiteral("Vantrel 1.0"));
        QVERIFY2(first.offered == one->samples || first.offered == one->samples + 1,
                 qPrintable(QStringLiteral("offered %1, logged %2").arg(first.offered).arg(one->samples)));
        QCOMPARE(first.taken, first.offered);
        Window second(window, {QStringLiteral("--meter"), QStringLiteral("2")});
        QVERIFY(second.waitFor([&] { return second.taken >= 0; }));
        QVERIFY2(second.offered == two->samples || second.offered == two->samples + 1,
                 qPrintable(QStringLiteral("offered %1, logged %2").arg(second.offered).arg(two->samples)));
        QCOMPARE(second.taken, second.offered);
    }

private:
    std::unique_ptr<QTemporaryDir> copy;
    QString window, logger, meter2;
    std::unique_ptr<MeterSim> sim1, sim2;
};

QTEST_GUILESS_MAIN(MetersTest)
#include "meters_test.moc"
