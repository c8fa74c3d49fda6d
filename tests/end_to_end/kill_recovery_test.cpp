// The real program killed with SIGKILL in the middle of a run, again and again at random moments, each
// time started again in the same folder: every start offers back exactly the samples logged before
// the kill (the one being logged at that moment at most besides), Yes takes them up and the run goes
// on after them. At the end the buffer holds every sample any of the runs logged, in its place, with
// its stamp and date, and nothing else.
#include "left_over.h"
#include "meter_sim.h"
#include "running_output.h"

#include "buffer_fixture.h"
#include "datalog/run_recovery.h"
#include "meter/port_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <map>

using namespace vantrel;

namespace {

constexpr char kScenario[] = "func DCV\nshow 1.234 for 1s\nshow -2.345 for 1s\nshow 3.001 for 1s\n";

struct Logged {
    QByteArray record;  // hex
    QString date;
};

// One start of the program in its folder: what it said of the run it found and of each sample.
struct Round : RunningOutput {
    QProcess vantrel;

    Round(const QString &program, const QByteArray &killAt)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VANTREL_RUNNING_YES"), QStringLiteral("1"));
        if (!killAt.isEmpty())
            env.insert(QStringLiteral("VANTREL_RUNNING_KILL_AT"), QString::fromLatin1(killAt));
        vantrel.setProcessEnvironment(env);
        vantrel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vantrel.start(program, {});
    }
    void read(std::map<qint64, Logged> &logged)
    {
        for (const KeptSample &s : readFrom(vantrel))
            logged[s.count - 1] = {s.record, s.date};
    }
    bool waitTaken(std::map<qint64, Logged> &logged)
    {
        return vantrel.waitForStarted()
               && QTest::qWaitFor(
                   [&] {
                       read(logged);
                       return taken >= 0;
                   },
                   60000);
    }
};

// A kill while the serial library was writing the device's lock file leaves it empty, naming no
// process, and the next program on that pseudo-terminal (the numbers are used again) is refused the
// port. That is the kill's doing, not what this test looks at: such a lock is cleared after each kill.
void clearEmptyPortLock(const QString &link)
{
    const std::optional<PortLock> lock = findPortLock(QFileInfo(link).symLinkTarget());
    if (lock && lock->pid == 0 && QFileInfo(lock->path).size() == 0)
        QFile::remove(lock->path);
}

}  // namespace

class KillRecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void everyKillKeepsTheLoggedSamples()
    {
        // VANTREL_KILLS sets how many; a handful by default, so the suite stays quick.
        const int kills =
            qEnvironmentVariableIsSet("VANTREL_KILLS") ? qEnvironmentVariableIntValue("VANTREL_KILLS") : 6;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("vantrel"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/vantrel-running"), program));
        MeterSim sim;
        QVERIFY(sim.start(dir.path(), kScenario));
        clearEmptyPortLock(dir.filePath(QStringLiteral("COM1")));  // as an earlier kill may have left it

        std::map<qint64, Logged> logged;  // by sample number, 0-based
        qint64 known = 0;                 // samples logged before the last kill, as the program said
        QRandomGenerator random(qEnvironmentVariableIntValue("VANTREL_KILL_SEED") + 1);

        for (int round = 0; round <= kills; ++round) {
            Round vantrel(program, {});
            QVERIFY(vantrel.waitTaken(logged));
            // The start before this one was killed: its samples came back, exactly.
            if (round > 0 && known > 0) {
                QVERIFY2(vantrel.offered == known || vantrel.offered == known + 1,
                         qPrintable(QStringLiteral("offered %1, logged %2").arg(vantrel.offered).arg(known)));
                QCOMPARE(vantrel.taken, vantrel.offered);
            } else {
                QCOMPARE(vantrel.offered, -1);
                QCOMPARE(vantrel.taken, 0);
            }
            // A sample or two into the run, then the kill at a random moment within the next seconds.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    vantrel.read(logged);
                    return vantrel.samples > vantrel.taken;
                },
                60000));
            QTest::qWait(int(random.bounded(2500)));
            QCOMPARE(::kill(pid_t(vantrel.vantrel.processId()), SIGKILL), 0);
            QVERIFY(vantrel.vantrel.waitForFinished(30000));
            clearEmptyPortLock(dir.filePath(QStringLiteral("COM1")));
            vantrel.read(logged);
            known = vantrel.samples;
        }

        // What the files hold now: every reported sample in its place, with its date.
        checkFiles(dir.path(), logged, known);
    }

    // Where a kill matters most: as a block completes, just after its records reach the disk and while
    // the record of the run that counts them is being written. A run of 998 samples is left behind, the
    // program takes it up and stops itself at the 1000th.
    void killedAtTheMomentsThatMatter_data()
    {
        QTest::addColumn<QByteArray>("killAt");
        QTest::newRow("block synced") << QByteArray("block");
        QTest::newRow("record being replaced") << QByteArray("record");
    }
    void killedAtTheMomentsThatMatter()
    {
        QFETCH(QByteArray, killAt);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("vantrel"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/vantrel-running"), program));
        MeterSim sim;
        QVERIFY(sim.start(dir.path(), kScenario));
        clearEmptyPortLock(dir.filePath(QStringLiteral("COM1")));  // as an earlier kill may have left it
        const QDate today = QDate::currentDate();
        std::map<qint64, Logged> logged;
        const QByteArray left = recordBytes(0, 998);
        for (qint64 n = 0; n < 998; ++n)
            logged[n] = {left.mid(n * kRecordBytes, kRecordBytes).toHex(), today.toString(Qt::ISODate)};
        RunRecord record;
        record.samples = 998;
        record.periodMs = 1000;
        record.dates = {{0, today}};
        writeFile(dir.filePath(QLatin1String(kBufferFileName)), left);
        writeFile(dir.filePath(QLatin1String(kRunRecordFileName)), encodeRunRecord(record));

        Round stopped(program, killAt);
        QVERIFY(stopped.waitTaken(logged));
        QCOMPARE(stopped.offered, 998);
        // Two samples at 1 s; a loaded machine may take its time.
        const bool stoppedItself = QTest::qWaitFor(
            [&] {
                stopped.read(logged);
                return stopped.vantrel.state() == QProcess::NotRunning;
            },
            120000);
        QVERIFY2(stoppedItself, qPrintable(QStringLiteral("still running after sample %1").arg(stopped.samples)));
        QCOMPARE(stopped.vantrel.exitStatus(), QProcess::CrashExit);
        clearEmptyPortLock(dir.filePath(QStringLiteral("COM1")));
        stopped.read(logged);
        QVERIFY(stopped.samples >= 999);
        const QStringList halfWritten =
            QDir(dir.path()).entryList({QStringLiteral(".BUFFER.RUN.*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(halfWritten.size(), killAt == "record" ? 1 : 0);
        // The next start comes a while after the kill: a temporary written in the last minute is spared,
        // as its writer may still be at work.
        for (const QString &left : halfWritten)
            QVERIFY(writtenAgo(dir.filePath(left), 120));

        Round again(program, {});
        QVERIFY(again.waitTaken(logged));
        QCOMPARE(again.offered, 1000);
        QCOMPARE(again.taken, 1000);
        // The half-written record is gone (the new run writes records of its own beside it by now).
        for (const QString &left : halfWritten)
            QVERIFY(!QFileInfo::exists(dir.filePath(left)));
        QCOMPARE(::kill(pid_t(again.vantrel.processId()), SIGKILL), 0);
        QVERIFY(again.vantrel.waitForFinished(30000));
        clearEmptyPortLock(dir.filePath(QStringLiteral("COM1")));
        again.read(logged);
        checkFiles(dir.path(), logged, std::max<qint64>(1000, again.samples));
    }

private:
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    static void checkFiles(const QString &folder, const std::map<qint64, Logged> &logged, qint64 known)
    {
        const RunFiles files = readRunFiles(QDir(folder).filePath(QLatin1String(kBufferFileName)));
        const RunRecovery plan = planRecovery(files.record, &files.bufferBytes);
        QVERIFY(plan.recovered == known || plan.recovered == known + 1);
        QCOMPARE(plan.lost, 0);
        SampleDates dates;
        for (const SampleDateEntry &e : plan.record.dates)
            dates.note(e.sample, e.date);
        for (const auto &[n, sample] : logged) {
            QCOMPARE(files.bufferBytes.mid(n * kRecordBytes, kRecordBytes).toHex(), sample.record);
            QCOMPARE(dates.dateOf(n).toString(Qt::ISODate), sample.date);
        }
    }
};

QTEST_GUILESS_MAIN(KillRecoveryTest)
#include "kill_recovery_test.moc"
