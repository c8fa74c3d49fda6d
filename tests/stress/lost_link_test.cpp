// The meter's line under trouble, through the real window on the real serial link and a pty: the
// device vanishes and returns mid-run, its link goes or changes while another device waits where COM 1
// would otherwise be looked for, the meter sends only garbage, or nothing at all.
#include "panel.h"
#include "process_figures.h"
#include "pty_meter.h"

#include "datalog/sample_buffer.h"
#include "display/widgets/gauge_controller.h"
#include "meter/acquisition.h"
#include "meter/frame_encoder.h"
#include "meter/serial/qt_serial_link.h"
#include "scripted_dialogs.h"
#include "ui/main_window.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

using namespace vantrel;

namespace {

constexpr int kWatchdogMs = 400;
const QString kWatchdogQuestionText = QStringLiteral("No data for more than 10sec, Continue?");

QByteArray volts(const char *digits)
{
    MeterDisplay d;
    d.digits = QString::fromLatin1(digits);
    return encodeFrame(d);
}

// Where COM 1 falls back to when the folder has no COM1: the program's /dev/ttyS0, here a folder of the
// test's own.
const QString kFallbackDevice = QStringLiteral("dev/ttyS0");

struct PtyWindow {
    QTemporaryDir dir;
    PtyMeter meter;
    QtSerialLink link{dir.path()};
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    explicit PtyWindow(const QString &meterAt = QStringLiteral("COM1")) : meter(dir, meterAt)
    {
        QDir(dir.path()).mkdir(QStringLiteral("dev"));
        link.setFallbackFolderForTest(dir.filePath(QStringLiteral("dev")));
        link.setRetryPeriodMs(100);
        window = std::make_unique<MainWindow>(dir.path(), &link, &dialogs);
        window->acquisition().setWatchdogPeriodForTest(kWatchdogMs);
    }
    QString lcd() const { return panel<QLabel>(*window, "DIGIT_LBL")->text(); }
    QString logText() const { return panel<QPlainTextEdit>(*window, "DATA_LOG_TXT")->toPlainText(); }
    bool onlyNoDataQuestions() const
    {
        for (const QString &text : dialogs.texts())
            if (text != kWatchdogQuestionText)
                return false;
        return true;
    }
};

}  // namespace

class LostLinkTest : public QObject {
    Q_OBJECT
private slots:
    void deviceVanishesAndReturns()
    {
        PtyWindow f;
        QVERIFY(f.meter.plugIn());
        f.meter.sendEvery([] { return volts("1.111"); });
        f.window->START_ACQUISITION();
        QVERIFY(f.window->runState().RUNNING);
        QTRY_COMPARE(f.lcd(), QStringLiteral("1.111"));

        // Unplugged: the link gives up the line without spinning, and the user is asked.
        f.dialogs.answers = QList<MessageAnswer>(100, MessageAnswer::Yes);
        f.meter.unplug();
        QTRY_VERIFY(!f.link.isOpen());
        const double cpuBefore = processCpuSeconds();
        QTest::qWait(2000);
        const double cpuUsed = processCpuSeconds() - cpuBefore;
        QVERIFY2(cpuUsed < 0.5, qPrintable(QStringLiteral("%1 s of processor time in 2 s").arg(cpuUsed)));
        QVERIFY(f.dialogs.messages.size() >= 2);
        QVERIFY(f.onlyNoDataQuestions());
        QCOMPARE(f.dialogs.messages.first().title, QStringLiteral("Warning"));
        QVERIFY(f.window->runState().RUNNING);
        QCOMPARE(f.lcd(), QStringLiteral("1.111"));

        // Plugged in again under the same name: the readings resume without a new Start.
        const qint64 loggedBefore = f.window->sampleBuffer().samplesLogged();
        QVERIFY(f.meter.plugIn());
        f.meter.sendEvery([] { return volts("2.222"); });
        QTRY_COMPARE(f.lcd(), QStringLiteral("2.222"));
        QVERIFY(f.link.isOpen());
        QTRY_VERIFY(f.window->sampleBuffer().samplesLogged() > loggedBefore);

        // Silence again, answered No: the run ends, and a new Start works.
        f.dialogs.answers.clear();
        const qsizetype asked = f.dialogs.messages.size();
        f.meter.fallSilent();
        QTRY_VERIFY(!f.window->runState().RUNNING);
        QCOMPARE(f.dialogs.messages.size(), asked + 1);
        QVERIFY(f.onlyNoDataQuestions());
        QVERIFY(!f.link.isOpen());

        f.meter.sendEvery([] { return volts("3.333"); });
        f.window->START_ACQUISITION();
        QVERIFY(f.window->runState().RUNNING);
        QTRY_COMPARE(f.lcd(), QStringLiteral("3.333"));
    }

    // During a run only what Start opened is tried again: the COM1 link, followed wherever it points
    // next, or the device opened directly. Meanwhile another device sends readings of its own from where
    // COM 1 is looked for at Start when the link is missing (or, for the direct device, from a new COM1).
    void lostPortComesBackAsTheSamePort_data()
    {
        QTest::addColumn<QString>("meterAt");
        QTest::addColumn<int>("leaves");
        QTest::addColumn<bool>("gap");  // the port stays away for a while
        QTest::addColumn<bool>("comesBack");
        using L = PtyMeter::Leaves;
        QTest::newRow("link dangling, back") << "COM1" << int(L::DanglingLink) << true << true;
        QTest::newRow("link removed, back") << "COM1" << int(L::Nothing) << true << true;
        QTest::newRow("link removed, simulator restarted at once") << "COM1" << int(L::Nothing) << false << true;
        QTest::newRow("link removed, never back") << "COM1" << int(L::Nothing) << true << false;
        QTest::newRow("link now a regular file, back") << "COM1" << int(L::RegularFile) << true << true;
        QTest::newRow("device removed, back") << kFallbackDevice << int(L::Nothing) << true << true;
        QTest::newRow("device removed, never back") << kFallbackDevice << int(L::Nothing) << true << false;
    }
    void lostPortComesBackAsTheSamePort()
    {
        QFETCH(QString, meterAt);
        QFETCH(int, leaves);
        QFETCH(bool, gap);
        QFETCH(bool, comesBack);
        PtyWindow f(meterAt);
        QVERIFY(f.meter.plugIn());
        f.meter.sendEvery([] { return volts("1.111"); });
        f.window->START_ACQUISITION();
        QVERIFY(f.window->runState().RUNNING);
        QTRY_COMPARE(f.lcd(), QStringLiteral("1.111"));

        PtyMeter stranger(f.dir, meterAt == kFallbackDevice ? QStringLiteral("COM1") : kFallbackDevice);
        QVERIFY(stranger.plugIn());
        stranger.sendEvery([] { return volts("9.999"); });

        f.dialogs.answers = QList<MessageAnswer>(100, MessageAnswer::Yes);
        QByteArray frames;  // what the regular file holds: readings that must not be taken either
        for (int i = 0; i < 50; ++i)
            frames += volts("9.999");
        f.meter.unplug(PtyMeter::Leaves(leaves), frames);
        QTRY_VERIFY(!f.link.isOpen());
        if (gap) {
            QTest::qWait(3 * kWatchdogMs);  // a dozen attempts, and the no-data question, while it is away
            QVERIFY(!f.link.isOpen());
            QVERIFY(!f.dialogs.messages.isEmpty());
            QVERIFY(f.onlyNoDataQuestions());
            QVERIFY(f.window->runState().RUNNING);
        }

        if (comesBack) {
            QVERIFY(f.meter.plugIn());
            f.meter.sendEvery([] { return volts("2.222"); });
            QTRY_COMPARE(f.lcd(), QStringLiteral("2.222"));
            QVERIFY(f.link.isOpen());
            const qint64 logged = f.window->sampleBuffer().samplesLogged();
            QTRY_VERIFY(f.window->sampleBuffer().samplesLogged() > logged);
            QTRY_VERIFY(f.logText().contains(QStringLiteral("2.222")));
            QVERIFY(f.window->runState().RUNNING);
        } else {
            f.dialogs.answers.clear();  // the next question is answered No
            QTRY_VERIFY(!f.window->runState().RUNNING);
            QVERIFY(f.onlyNoDataQuestions());
            QVERIFY(!f.link.isOpen());
            QCOMPARE(f.lcd(), QStringLiteral("1.111"));
        }
        QVERIFY2(!f.logText().contains(QStringLiteral("9.999")), qPrintable(f.logText()));
    }

    void garbageIsNoSilence_data()
    {
        QTest::addColumn<bool>("garbage");
        QTest::newRow("garbage only") << true;
        QTest::newRow("silence") << false;
    }
    void garbageIsNoSilence()
    {
        QFETCH(bool, garbage);
        PtyWindow f;
        QVERIFY(f.meter.plugIn());
        f.window->START_ACQUISITION();
        QVERIFY(f.meter.send(volts("1.234")));
        QTRY_COMPARE(f.lcd(), QStringLiteral("1.234"));
        const double target = f.window->gauge().state().GAUGE_TARGET;

        QRandomGenerator random(340);
        if (garbage)
            f.meter.sendEvery([&random] {
                QByteArray chunk(10, Qt::Uninitialized);
                for (char &c : chunk)
                    c = char(random.bounded(256));
                return chunk;
            });
        f.dialogs.answers = {MessageAnswer::Yes};
        QTest::qWait(4 * kWatchdogMs);

        if (garbage) {
            QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.texts().join(QLatin1Char('|'))));
            QVERIFY(f.window->runState().RUNNING);
        } else {
            // Yes went on and the question came again; its No (the empty script) ended the run.
            QCOMPARE(f.dialogs.texts(), QStringList({kWatchdogQuestionText, kWatchdogQuestionText}));
            QVERIFY(!f.window->runState().RUNNING);
            QVERIFY(!f.link.isOpen());
        }
        QCOMPARE(f.lcd(), QStringLiteral("1.234"));
        QCOMPARE(f.window->gauge().state().GAUGE_TARGET, target);
        QVERIFY(f.window->sampleBuffer().samplesLogged() <= 1);  // only the one real reading
    }
};

QTEST_MAIN(LostLinkTest)
#include "lost_link_test.moc"
