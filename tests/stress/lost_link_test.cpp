// The meter's line under trouble, through the real window on the real serial link and a pty: the
// device vanishes and returns mid-run, the meter sends only garbage, or nothing at all.
#include "process_figures.h"
#include "pty_meter.h"

#include "datalog/sample_buffer.h"
#include "display/gauge_controller.h"
#include "meter/acquisition.h"
#include "meter/frame_encoder.h"
#include "meter/qt_serial_link.h"
#include "scripted_dialogs.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace {

constexpr int kWatchdogMs = 400;
const QString kNoDataQuestion = QStringLiteral("No data for more than 10sec, Continue?");

QByteArray volts(const char *digits)
{
    MeterDisplay d;
    d.digits = QString::fromLatin1(digits);
    return encodeFrame(d);
}

struct PtyWindow {
    QTemporaryDir dir;
    PtyMeter meter{dir};
    QtSerialLink link{dir.path()};
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    PtyWindow()
    {
        link.setRetryPeriodMs(100);
        window = std::make_unique<MainWindow>(dir.path(), &link, &dialogs);
        window->acquisition().setWatchdogPeriodForTest(kWatchdogMs);
    }
    QString lcd() const { return window->findChild<QLabel *>(QStringLiteral("DIGIT_LBL"))->text(); }
    bool onlyNoDataQuestions() const
    {
        for (const QString &text : dialogs.texts())
            if (text != kNoDataQuestion)
                return false;
        return true;
    }
};

} // namespace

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
            QCOMPARE(f.dialogs.texts(), QStringList({kNoDataQuestion, kNoDataQuestion}));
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
