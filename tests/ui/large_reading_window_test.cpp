// The large reading through the real window: it tells what the LCD tells for every function, message
// and annunciator, at every frame; the run's figures follow the samples; its lettering follows its
// size; full screen comes and goes by key; an alarm turns it red; closing it leaves everything else.
#include "display/widgets/large_reading_panel.h"
#include "graph/widgets/graph_widget.h"
#include "meter/msg_table.h"
#include "ui/large_reading_window.h"
#include "window_rig.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace vantrel;

namespace {

struct Large {
    LargeReadingWindow *window;
    LargeReadingPanel *panel;
};

Large openLarge(WindowRig &rig)
{
    rig.item("largeReading")->trigger();
    auto *window = panel<LargeReadingWindow>(*rig.window, "largeReadingWindow");
    return {window, window->panel()};
}

// What the LCD shows now, written as the large reading writes it: the minus sign in front, the unit with
// " AC" where the LCD has it, the lit annunciators in the LCD's order.
QStringList lcdAsLarge(const WindowRig &rig)
{
    const auto *neg = rig.widget<QLabel>("NEG_LBL");
    const QString value = (neg->isVisibleTo(rig.window.get()) ? "-" : "") + rig.widget<QLabel>("DIGIT_LBL")->text();
    QStringList lit;
    for (const char *name : {"AUTO_LBL", "HOLD_LBL", "BATTERY_LBL", "MIN_LBL", "FUNCTION_LBL"}) {
        const QLabel *l = rig.widget<QLabel>(name);
        if (!l->text().isEmpty() && l->isVisibleTo(rig.window.get()))
            lit << l->text();
    }
    return {value, rig.widget<QLabel>("MODE_LBL")->text(), lit.join('|')};
}

QStringList largeShown(const Large &large)
{
    const QString acDc = large.panel->acDc->text();
    const QString unit = large.panel->unit->text() + (acDc == "AC" ? " AC" : "");
    return {large.panel->value->text(), unit,
            large.panel->annunciators->text().split("   ", Qt::SkipEmptyParts).join('|')};
}

MeterDisplay display(int function, const QString &digits, const QString &flags = {})
{
    MeterDisplay d;
    d.function = std::uint8_t(function);
    d.digits = digits;
    d.negative = flags.contains('-');
    d.hold = flags.contains('h');
    d.autoRange = flags.contains('a');
    d.bat = flags.contains('b');
    d.min = flags.contains('n');
    d.max = flags.contains('x');
    d.rel = flags.contains('r');
    d.message = flags.contains('m');
    return d;
}

}  // namespace

class LargeReadingWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Every function the meter has, every message it shows (also with the minus sign) and every
    // annunciator: the large reading says what the LCD says, AC and DC where the function has them.
    void tellsWhatTheLcdTells_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("acDc");
        for (int code = 0; code <= 24; ++code) {
            const QString acDc = code == 0                               ? "DC"
                                 : code == 1 || (code >= 5 && code <= 7) ? "AC"
                                 : code <= 4                             ? "DC"
                                                                         : "";
            QTest::addRow("function %d", code) << code << "1.234"
                                               << "" << acDc;
        }
        QTest::newRow("temperature") << 25 << "23.5"
                                     << ""
                                     << "";
        for (int i = 0; i <= kMsgSearchLast; ++i) {
            const QString message = MSG_TABLE()[std::size_t(i)];
            if (encodeFrame(display(8, message, "m")).isEmpty())
                continue;  // " dB ": a message the frame encoder has no letters for
            QTest::addRow("message %d", i) << 8 << message << "m"
                                           << "";
            QTest::addRow("negative message %d", i) << 0 << message << "m-"
                                                    << "DC";
        }
        QTest::newRow("negative, auto, hold, battery") << 0 << "123.4"
                                                       << "-ahb"
                                                       << "DC";
        QTest::newRow("min and max") << 0 << "1.000"
                                     << "nx"
                                     << "DC";
        QTest::newRow("rel") << 0 << "0.012"
                             << "r"
                             << "DC";
        QTest::newRow("diode") << 19 << "0.512"
                               << ""
                               << "";
    }
    void tellsWhatTheLcdTells()
    {
        QFETCH(int, function);
        QFETCH(QString, digits);
        QFETCH(QString, flags);
        QFETCH(QString, acDc);
        WindowRig rig;
        const Large large = openLarge(rig);
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("0.000"));  // REL-free first frame, so the guard stays quiet
        const QStringList before = lcdAsLarge(rig);
        rig.send(display(function, digits, flags));
        QVERIFY2(lcdAsLarge(rig) != before, "the LCD took the frame");
        QCOMPARE(largeShown(large), lcdAsLarge(rig));
        QCOMPARE(large.panel->acDc->text(), acDc);
    }

    // Open or not, it follows every frame; its figures follow the samples since Start and the
    // function's last change; Clear memory blanks it as it hides the LCD. Closed, it leaves the run,
    // the LCD and the graph as they were, and opened again it shows the reading of now.
    void followsTheRunAndClosingChangesNothingElse()
    {
        WindowRig rig;
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("2.000"));
        QTRY_COMPARE(rig.window->sampleBuffer().samplesLogged(), 1);
        Large large = openLarge(rig);
        QVERIFY(large.window->isVisible());
        QCOMPARE(large.panel->value->text(), "2.000");
        QCOMPARE(large.panel->figures->text(), "Min: 2.000V     Max: 2.000V     Mean: 2.0000V");

        rig.clock.advance(1);
        rig.send(WindowRig::volts("1.000", true));
        QCOMPARE(large.panel->value->text(), "-1.000");  // at the frame, before its sample
        QTRY_COMPARE(rig.window->sampleBuffer().samplesLogged(), 2);
        QCOMPARE(large.panel->figures->text(), "Min: -1.000V     Max: 2.000V     Mean: 0.5000V");

        rig.clock.advance(1);
        rig.send(display(8, "1.500"));  // ohms: a new chart, figures of its own
        QTRY_COMPARE(rig.window->sampleBuffer().samplesLogged(), 3);
        QCOMPARE(large.panel->figures->text(), "Min: 1.500ohm     Max: 1.500ohm     Mean: 1.5000ohm");

        large.window->close();
        QVERIFY(!large.window->isVisible());
        QVERIFY(rig.window->runState().RUNNING);
        QCOMPARE(rig.widget<QLabel>("DIGIT_LBL")->text(), "1.500");
        QCOMPARE(rig.widget<GraphWidget>("GRAPH_CWGraph")->pointCount(), 1);
        rig.clock.advance(1);
        rig.send(display(8, "1.700"));
        QTRY_COMPARE(rig.window->sampleBuffer().samplesLogged(), 4);
        large = openLarge(rig);
        QCOMPARE(large.panel->value->text(), "1.700");
        QCOMPARE(large.panel->figures->text(), "Min: 1.500ohm     Max: 1.700ohm     Mean: 1.6000ohm");

        rig.window->STOP_ACQUISITION();
        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.window->CLEAR_MEMORY();
        QVERIFY(large.panel->value->text().isEmpty());
        QVERIFY(large.panel->unit->text().isEmpty());
        QVERIFY(large.panel->figures->text().isEmpty());
    }

    // The lettering fills the window at any size and never loses a character; F11 and a double click
    // switch full screen, Esc leaves it and then closes the window.
    void sizeFollowsTheWindow()
    {
        WindowRig rig;
        Large large = openLarge(rig);
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("3.999", true));
        int previous = 0;
        // Growing, then tall and narrow.
        for (const QSize size : {QSize(320, 180), QSize(800, 450), QSize(1600, 900), QSize(900, 1200)}) {
            large.panel->resize(size);
            const QLabel *value = large.panel->value;
            const int pixels = value->font().pixelSize();
            QVERIFY2(QFontMetrics(value->font()).horizontalAdvance("-8888.") <= value->width(),
                     qPrintable(QString::number(size.width())));
            QVERIFY(large.panel->rect().contains(value->geometry()));
            QVERIFY(large.panel->rect().contains(large.panel->figures->geometry()));
            // A wide window gives the digits most of its height; a tall one, its width.
            QVERIFY(pixels >= std::min(size.height() * 0.35, size.width() * 0.1));
            if (size.width() > 320 && size.width() > size.height())
                QVERIFY(pixels > previous);
            previous = pixels;
        }

        QTest::keyClick(large.window, Qt::Key_F11);
        QVERIFY(large.window->windowState() & Qt::WindowFullScreen);
        QTest::keyClick(large.window, Qt::Key_Escape);
        QVERIFY(!(large.window->windowState() & Qt::WindowFullScreen));
        QVERIFY(large.window->isVisible());
        QTest::mouseDClick(large.window, Qt::LeftButton);
        QVERIFY(large.window->windowState() & Qt::WindowFullScreen);
        QTest::keyClick(large.window, Qt::Key_F11);
        QTest::keyClick(large.window, Qt::Key_Escape);
        QVERIFY(!large.window->isVisible());
        QVERIFY(rig.window->runState().RUNNING);
    }

    // While the session is in an alarm the reading is red; the end of the alarm brings the green back.
    void alarmTurnsItRed()
    {
        WindowRig rig;
        AlarmLimits limits;
        limits.functions[indexOf(FuncIndex::DcVolts)] = makeFunctionLimits("1.5", "", "").value;
        rig.window->session().setLimits(limits);
        Large large = openLarge(rig);
        const QColor green = large.panel->palette().color(QPalette::WindowText);
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("2.000"));
        QTRY_COMPARE(rig.window->sampleBuffer().samplesLogged(), 1);
        QVERIFY(large.panel->inAlarm());
        QCOMPARE(large.panel->value->palette().color(QPalette::WindowText), QColor(0xFF, 0x30, 0x30));
        rig.clock.advance(1);
        rig.send(WindowRig::volts("1.000"));
        QTRY_COMPARE(rig.window->sampleBuffer().samplesLogged(), 2);
        QVERIFY(!large.panel->inAlarm());
        QCOMPARE(large.panel->value->palette().color(QPalette::WindowText), green);
        QCOMPARE(green, QColor(0, 255, 0));
    }
};

QTEST_MAIN(LargeReadingWindowTest)
#include "large_reading_window_test.moc"
