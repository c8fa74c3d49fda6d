// The alarm command: its arguments and environment reach the program unchanged, with no shell between;
// a program that cannot start, one that fails, and one still running at the next alarm, each told once;
// one still running at the end ended with all it started.
#include "session/alarm_command.h"
#include "session/alarm_limits.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace vantrel;

namespace {

// Keeps the messages in the order they came, so a test can check both their wording and how often
// one was told. The command reports into it, so it has to outlive the command.
class RecordingReport final : public AlarmCommandReport {
public:
    QStringList told;
    void alarmCommandTrouble(const QString &text) override { told << text; }
};

AlarmRecord anAlarm()
{
    AlarmRecord alarm;
    alarm.function = FuncIndex::DcVolts;
    alarm.side = AlarmSide::High;
    // The result is dereferenced unchecked, so the text must be one that parseLimitValue()
    // accepts.
    alarm.limit = *parseLimitValue(QStringLiteral("5.25")).value;
    alarm.unit = QStringLiteral("V");
    // 13:04:05, 5.261 V: decimal code 4, count 52 61, no prefix, DC volts.
    alarm.start.record.bytes = {13, 4, 5, 4, 52, 61, 0, 0};
    // The record's bytes carry the time of day without a date, which comes from here. Together
    // they give the 2026-12-19T13:04:05 expected in VANTREL_TIME.
    alarm.start.stamp.date = QDate(2026, 12, 19);
    // With both readings equal, the expected 5.261 holds whichever of them the command passes on.
    alarm.worst = alarm.start;
    return alarm;
}

// The order of the members matters: dump is built from dir, and report stands before command so
// that it is destroyed after it.
struct CommandRig {
    QTemporaryDir dir;
    QString dump = dir.filePath(QStringLiteral("dump.txt"));
    QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/argv-dump");
    RecordingReport report;
    AlarmCommand command{report, nullptr};

    // The helper is steered through the test's own environment, which the started program
    // inherits, so this must come before start(). All three variables are set each time, so no
    // value from an earlier test stays in force.
    explicit CommandRig(int sleepMs = 0, int exitCode = 0)
    {
        qputenv("ARGV_DUMP_FILE", QFile::encodeName(dump));
        qputenv("ARGV_DUMP_SLEEP_MS", QByteArray::number(sleepMs));
        qputenv("ARGV_DUMP_EXIT", QByteArray::number(exitCode));
    }
    // Gives an empty list while the file is not there yet, so it can be polled. An empty argument
    // is not lost with the empty parts, as its line still reads "arg:".
    QStringList dumped() const
    {
        QFile f(dump);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    bool waitIdle()
    {
        // qWaitFor() keeps the event loop turning, which a plain sleep would not, so the end of
        // the process can be noticed.
        return QTest::qWaitFor([this] { return !command.isRunning(); }, 10000);
    }
};

}  // namespace

class AlarmCommandTest : public QObject {
    Q_OBJECT
private slots:
    void argumentsAndTheAlarmReachTheProgramUnchanged()
    {
        CommandRig rig;
        // A shell would change these: split at the spaces, take away the quotes, run the commands,
        // redirect the output, expand the star or drop the empty argument. The last one checks
        // text beyond ASCII.
        const QStringList args{QStringLiteral("two words"),
                               QStringLiteral("\"double\" 'single'"),
                               QStringLiteral("a;b && c | d"),
                               QStringLiteral("$(touch pwned) `id` ${HOME}"),
                               QStringLiteral("> out *"),
                               QString(),
                               QStringLiteral("°C")};
        rig.command.start(QStringList{rig.helper} + args, anAlarm());
        QVERIFY(rig.waitIdle());
        QStringList expected;
        for (const QString &a : args)
            expected << QStringLiteral("arg:") + a;
        const QStringList got = rig.dumped();
        QCOMPARE(got.filter(QStringLiteral("arg:")), expected);
        QVERIFY(got.contains(QStringLiteral("env:VANTREL_VALUE=5.261")));
        QVERIFY(got.contains(QStringLiteral("env:VANTREL_DISPLAY=5.261")));
        QVERIFY(got.contains(QStringLiteral("env:VANTREL_UNIT=V")));
        QVERIFY(got.contains(QStringLiteral("env:VANTREL_LIMIT=5.25")));
        QVERIFY(got.contains(QStringLiteral("env:VANTREL_SIDE=high")));
        QVERIFY(got.contains(QStringLiteral("env:VANTREL_TIME=2026-12-19T13:04:05")));
        // The file that "touch pwned" would have made in the current folder, had a shell read the
        // arguments.
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
        QVERIFY(rig.report.told.isEmpty());
    }

    void aProgramThatDoesNotExistIsToldOnce()
    {
        CommandRig rig;
        const QString missing = rig.dir.filePath(QStringLiteral("no such program"));
        for (int i = 0; i < 3; ++i) {
            rig.command.start({missing, QStringLiteral("x")}, anAlarm());
            // Each try must be over before the next, or that one could be met as still running and
            // add a message of another kind.
            QVERIFY(rig.waitIdle());
        }
        QCOMPARE(rig.report.told.size(), 1);
        // Just the beginning is compared, as the reason after the colon is not fixed here.
        QVERIFY2(rig.report.told[0].startsWith(QStringLiteral("the alarm command %1 cannot be started: ").arg(missing)),
                 qPrintable(rig.report.told[0]));
    }

    void aFailingProgramIsToldOnceUntilItRunsWell()
    {
        CommandRig rig(0, 7);
        for (int i = 0; i < 2; ++i) {
            rig.command.start({rig.helper}, anAlarm());
            QVERIFY(rig.waitIdle());
        }
        QCOMPARE(rig.report.told,
                 QStringList{QStringLiteral("the alarm command %1 ended with exit status 7").arg(rig.helper)});
    }

    // A script still running when the program ends is ended with what it started, which would
    // otherwise go on unowned.
    void aCommandEndedWithTheProgramTakesItsChildrenWithIt()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        RecordingReport report;
        // Held by pointer so that the test can destroy it while the script is still running.
        auto command = std::make_unique<AlarmCommand>(report, nullptr);
        // The argument after the script becomes $0, so the path needs no quoting inside the
        // script. The shell starts sleep in the background, writes its process number to the file
        // and waits, which leaves a parent and a child to be ended.
        command->start({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                        QStringLiteral("sleep 300 >/dev/null 2>&1 & echo $! > \"$0\"; wait"), pidFile},
                       anAlarm());
        pid_t child = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The file may exist before the number is in it. Empty text converts to 0, so the
                // wait goes on until there is a real process number.
                QFile f(pidFile);
                return f.open(QIODevice::ReadOnly) && (child = pid_t(f.readAll().trimmed().toInt())) > 0;
            },
            10000));
        // Signal 0 sends nothing and just asks whether the process exists. Without this check, a
        // child that had ended by itself would pass the test below.
        QVERIFY(::kill(child, 0) == 0);
        command.reset();
        // Gone, or a zombie waiting for whoever reaps orphans here.
        const auto gone = [child] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            // In /proc the state follows the program's name in brackets, as in "1234 (sleep) Z". A
            // zombie has ended but keeps its entry until it is reaped.
            return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        };
        QVERIFY(QTest::qWaitFor(gone, 10000));
        QVERIFY(report.told.isEmpty());
    }

    void aCommandStillRunningIsNotStartedAgain()
    {
        CommandRig rig(1500);
        QElapsedTimer took;
        took.start();
        rig.command.start({rig.helper, QStringLiteral("first")}, anAlarm());
        // The helper writes "end" before it sleeps, so its output is complete while it is still
        // running. The next two starts then fall within its 1500 ms.
        QVERIFY(QTest::qWaitFor([&] { return rig.dumped().contains(QStringLiteral("end")); }, 10000));
        rig.command.start({rig.helper, QStringLiteral("second")}, anAlarm());
        rig.command.start({rig.helper, QStringLiteral("third")}, anAlarm());
        // Had either start waited for the first program, at least 1500 ms would have gone by.
        QVERIFY(took.elapsed() < 1500);  // never waited for
        QCOMPARE(
            rig.report.told,
            QStringList{QStringLiteral("the alarm command %1 is still running; it is not started again until it ends")
                            .arg(rig.helper)});
        QVERIFY(rig.waitIdle());
        // The second and third starts were dropped, not put off: once the first has ended, nothing
        // of theirs has run.
        QCOMPARE(rig.dumped().filter(QStringLiteral("arg:")), QStringList{QStringLiteral("arg:first")});
        // Changes the environment for the next start, so the last run ends without the pause. The
        // dump still holds the first run's lines, so both arguments are expected below.
        qputenv("ARGV_DUMP_SLEEP_MS", "0");
        rig.command.start({rig.helper, QStringLiteral("after")}, anAlarm());
        QVERIFY(rig.waitIdle());
        QCOMPARE(rig.dumped().filter(QStringLiteral("arg:")),
                 QStringList({QStringLiteral("arg:first"), QStringLiteral("arg:after")}));
    }
};

// Sets up a QCoreApplication without a display, which applicationDirPath() and the event loop
// behind the waits need.
QTEST_GUILESS_MAIN(AlarmCommandTest)
#include "alarm_command_test.moc"
