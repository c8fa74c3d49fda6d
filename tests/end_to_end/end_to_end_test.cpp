// The whole program against the meter simulator: a pseudo-terminal linked as COM1 in the program's
// folder, the real serial link and the real window. What the scenario shows must reach the LCD and
// the gauge; a simulator that goes away must end in the no-data question.
#include "meter_sim.h"
#include "panel.h"
#include "scripted_dialogs.h"

#include "display/widgets/dial_widget.h"
#include "display/widgets/gauge_controller.h"
#include "meter/acquisition.h"
#include "ui/main_window.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vantrel;

namespace {

// Each display held for two seconds at ten frames a second, so that every one is seen even when the
// machine is busy: the meter goes on at its own pace and a display missed is gone.
constexpr char kScenario[] = R"(
func DCV
on AUTO
show 1.234 for 3s
show -0.512 for 2s
prefix m
show 385.2 for 2s
show " OF " for 2s
prefix none
off AUTO
on HOLD BAT MIN
show 2.000 for 2s
off HOLD BAT MIN
on MAX
show 2.500 for 2s
off MAX
on REL
show 0.100 for 2s
off REL
func DIODE
show 0.512 for 2s
func CONT
show 12.3 for 30s
)";

struct Lcd {
    QString digits, unit, function, hold, autoRange, battery;
    bool negative = false, min = false;
};

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MeterSim sim_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<MainWindow> window_;

    QLabel *label(const char *name) { return panel<QLabel>(*window_, name); }
    bool shows(const Lcd &e)
    {
        return label("DIGIT_LBL")->text() == e.digits && label("MODE_LBL")->text() == e.unit
               && label("FUNCTION_LBL")->text() == e.function && label("HOLD_LBL")->text() == e.hold
               && label("AUTO_LBL")->text() == e.autoRange && label("BATTERY_LBL")->text() == e.battery
               && !label("NEG_LBL")->isHidden() == e.negative && !label("MIN_LBL")->isHidden() == e.min;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The window first: its making can take longer than the first display lasts.
        window_ = std::make_unique<MainWindow>(dir_.path(), nullptr, &dialogs_, nullptr);
        window_->show();
        QVERIFY(sim_.start(dir_.path(), kScenario, {QStringLiteral("--once")}));
        window_->START_ACQUISITION();
        QVERIFY2(window_->runState().RUNNING, qPrintable(dialogs_.texts().join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        window_.reset();
        sim_.stop();
    }

    void lcdAndGaugeFollowTheMeter()
    {
        const DialWidget &dial = *panel<DialWidget>(*window_, "KNOB_ANALOG");
        auto needle = [&dial](const char *name) { return dial.needleValue(QString::fromLatin1(name)); };

        QTRY_VERIFY_WITH_TIMEOUT(shows({"1.234", "V", "", "", "AUTO", "", false, false}), 10000);
        QTRY_COMPARE(needle("Pointer-1"), 1.234);
        QCOMPARE(needle("Pointer-MAX"), 4.0);
        QCOMPARE(float(dial.scaleMaximum()), 4.4f);

        QTRY_VERIFY_WITH_TIMEOUT(shows({"0.512", "V", "", "", "AUTO", "", true, false}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shows({"385.2", "mV", "", "", "AUTO", "", false, false}), 10000);
        QTRY_COMPARE(needle("Pointer-MAX"), 400.0);  // 4000 counts with one decimal
        QCOMPARE(float(dial.scaleMinimum()), -440.0f);
        QTRY_VERIFY_WITH_TIMEOUT(shows({" OF ", "mV", "", "", "AUTO", "", false, false}), 10000);
        QTRY_COMPARE(window_->gauge().state().GAUGE_TARGET, 4400.0);
        QTRY_VERIFY_WITH_TIMEOUT(shows({"2.000", "V", "", "HOLD", "", "BAT", false, true}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shows({"2.500", "V", "MAX", "", "", "", false, false}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shows({"0.100", "V", "REL", "", "", "", false, false}), 10000);
        QTRY_COMPARE(needle("Pointer-MAX"), 8.0);  // relative mode doubles the range
        QTRY_VERIFY_WITH_TIMEOUT(shows({"0.512", "V", "DIODE", "", "", "", false, false}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(label("MODE_LBL")->text() == QStringLiteral("CONT"), 10000);
        QVERIFY(panel<DialWidget>(*window_, "KNOB_ANALOG")->isHidden());  // continuity has no gauge

        QVERIFY(window_->runState().RUNNING);
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void unpluggedMeterEndsInTheNoDataQuestion()
    {
        window_->acquisition().setWatchdogPeriodForTest(300);
        dialogs_.answers = {MessageAnswer::No};
        sim_.process.kill();
        QVERIFY(sim_.process.waitForFinished());
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 10000);
        QCOMPARE(dialogs_.messages.first().text, QStringLiteral("No data for more than 10sec, Continue?"));
        QVERIFY(!window_->runState().RUNNING);
        QVERIFY(window_->button(QStringLiteral("CMD_PLAY"))->isEnabled());
    }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
