// The real program, copied into a folder of its own, sent SIGTERM, SIGINT or SIGHUP: idle, in the middle
// of a run, and with a message box open. Each time it ends as a confirmed exit does: exit code 0, the
// settings written, the buffer lock gone.
#include "meter_sim.h"

#include "datalog/buffer_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace vantrel;

namespace {

constexpr char kScenario[] = "func DCV\nshow 1.234 for 600s\n";

// True once the process has a handler for the signal: sent earlier, it would just be killed.
bool catches(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    return false;
}

}  // namespace

class ExitSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void signalEndsAsAConfirmedExit_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("state");
        const std::pair<int, const char *> signals_[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
        for (const auto &[number, name] : signals_) {
            QTest::addRow("%s, idle", name) << number << "idle";
            QTest::addRow("%s, logging", name) << number << "logging";
            QTest::addRow("%s, no meter: a box is open", name) << number << "box";
        }
    }
    void signalEndsAsAConfirmedExit()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, state);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The shipped program as it is; a run needs Start pressed, which the test's build of it does.
        const QString from = state == QLatin1String("idle")
                                 ? QStringLiteral(VANTREL_BIN_DIR "/vantrel")
                                 : QCoreApplication::applicationDirPath() + QStringLiteral("/vantrel-running");
        const QString program = dir.filePath(QStringLiteral("vantrel"));
        QVERIFY(QFile::copy(from, program));
        MeterSim sim;
        if (state == QLatin1String("logging"))
            QVERIFY(sim.start(dir.path(), kScenario));
        // A COM1 that leads nowhere: without it the port falls back to a ttyS device, which may well
        // exist and open, and then no box comes up at all.
        if (state == QLatin1String("box"))
            QVERIFY(QFile::link(QStringLiteral("no-such-device"), dir.filePath(QStringLiteral("COM1"))));

        QProcess vantrel;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        vantrel.setProcessEnvironment(env);
        vantrel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vantrel.start(program, {});
        QVERIFY(vantrel.waitForStarted());
        const QString lock = dir.filePath(QString::fromLatin1(kBufferLockFileName));
        if (state == QLatin1String("idle")) {
            // Not verified: a program that never catches it must still be sent the signal, and fail below.
            (void)QTest::qWaitFor([&] { return catches(vantrel.processId(), signalNumber); }, 30000);
        } else if (state == QLatin1String("logging")) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 30000);  // Start has claimed the buffer
            QTest::qWait(1500);                                    // a few samples logged
        } else {
            // The box opens before the program's own event loop has ever run: a signal must end it there too.
            QByteArray shown;
            const auto boxShown = [&] {
                shown += vantrel.readAllStandardOutput();
                return shown.contains("box: Cannot open COM 1!\n");
            };
            QTRY_VERIFY_WITH_TIMEOUT(boxShown(), 30000);
        }

        QCOMPARE(::kill(pid_t(vantrel.processId()), signalNumber), 0);
        QVERIFY(vantrel.waitForFinished(30000));
        QCOMPARE(vantrel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vantrel.exitCode(), 0);
        QFile settings(dir.filePath(QStringLiteral("DEFAULT.CFG")));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), QByteArray("\x01\x01\x00\x00\x00\x00\x01", 7));
        QVERIFY(!QFile::exists(lock));
    }
};

QTEST_GUILESS_MAIN(ExitSignalsTest)
#include "exit_signals_test.moc"
