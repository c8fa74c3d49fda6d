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

} // namespace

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

        QProcess vantrel;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        vantrel.setProcessEnvironment(env);
        vantrel.setProcessChannelMode(QProcess::ForwardedChannels);
        vantrel.start(program, {});
        QVERIFY(vantrel.waitForStarted());
        const QString lock = dir.filePath(QString::fromLatin1(kBufferLockFileName));
        if (state == QLatin1String("idle")) {
            // Not verified: a program that never catches it must still be sent the signal, and fail below.
            (void)QTest::qWaitFor([&] { return catches(vantrel.processId(), signalNumber); }, 5000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 10000);  // Start has claimed the buffer
            QTest::qWait(1500);  // a few samples logged, or the box up
        }

        QCOMPARE(::kill(pid_t(vantrel.processId()), signalNumber), 0);
        QVERIFY(vantrel.waitForFinished(10000));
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
