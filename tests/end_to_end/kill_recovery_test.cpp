// The real program killed with SIGKILL in the middle of a run, again and again at random moments, each
// time started again in the same folder: every start offers back exactly the samples logged before
// the kill (the one being logged at that moment at most besides), Yes takes them up and the run goes
// on after them. At the end the buffer holds every sample any of the runs logged, in its place, with
// its stamp and date, and nothing else.
#include "meter_sim.h"

#include "datalog/run_recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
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

        std::map<qint64, Logged> logged;  // by sample number, 0-based
        qint64 known = 0;                 // samples logged before the last kill, as the program said
        QRandomGenerator random(qEnvironmentVariableIntValue("VANTREL_KILL_SEED") + 1);
        static const QRegularExpression sampleLine(QStringLiteral("^sample (\\d+) ([0-9a-f]{16}) (\\S+)$"));
        static const QRegularExpression question(QStringLiteral("^box: The last run did not end: (\\d+) sample"));

        for (int round = 0; round <= kills; ++round) {
            QProcess vantrel;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("VANTREL_RUNNING_YES"), QStringLiteral("1"));
            vantrel.setProcessEnvironment(env);
            vantrel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            vantrel.start(program, {});
            QVERIFY(vantrel.waitForStarted());

            QByteArray out;
            qint64 offered = -1, taken = -1, last = 0;
            auto read = [&] {
                out += vantrel.readAllStandardOutput();
                qsizetype end;
                while ((end = out.indexOf('\n')) >= 0) {
                    const QString line = QString::fromUtf8(out.left(end));
                    out.remove(0, end + 1);
                    if (const auto m = question.match(line); m.hasMatch())
                        offered = m.captured(1).toLongLong();
                    else if (line.startsWith(QLatin1String("buffer ")))
                        taken = line.mid(7).toLongLong();
                    else if (const auto s = sampleLine.match(line); s.hasMatch()) {
                        last = s.captured(1).toLongLong();
                        logged[last - 1] = {s.captured(2).toLatin1(), s.captured(3)};
                    }
                }
            };
            QVERIFY(QTest::qWaitFor(
                [&] {
                    read();
                    return taken >= 0;
                },
                60000));
            // The start before this one was killed: its samples came back, exactly.
            if (round > 0 && known > 0) {
                QVERIFY2(offered == known || offered == known + 1,
                         qPrintable(QStringLiteral("offered %1, logged %2").arg(offered).arg(known)));
                QCOMPARE(taken, offered);
            } else {
                QCOMPARE(offered, -1);
                QCOMPARE(taken, 0);
            }
            // A sample or two into the run, then the kill at a random moment within the next seconds.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    read();
                    return last > taken;
                },
                60000));
            QTest::qWait(int(random.bounded(3000)));
            QCOMPARE(::kill(pid_t(vantrel.processId()), SIGKILL), 0);
            QVERIFY(vantrel.waitForFinished(30000));
            read();
            known = last;
        }

        // What the files hold now: every reported sample in its place, with its date.
        const RunFiles files = readRunFiles(dir.filePath(QLatin1String(kBufferFileName)));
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
