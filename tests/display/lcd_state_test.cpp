/*
 * Checks how a meter frame becomes the texts and visibility flags of the LCD. The labels test
 * takes the long way: a display is encoded into a frame, decoded into a reading, and both reading
 * and frame go to lcdState, so an error in any of those steps fails a row. The other two tests
 * fill the frame by hand and call lcdState directly, which reaches flag combinations without going
 * through the encoder. No state is shared between rows.
 */
#include "display/lcd_state.h"

#include "meter/decode_reading.h"
#include "meter/frame_encoder.h"

#include <QTest>

using namespace vantrel;

// Lets a data table carry a whole MeterDisplay in a column, since Qt Test stores and fetches cells
// by metatype. It stays outside the unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(MeterDisplay)

namespace {

MeterDisplay show(int function, const char *digits)
{
    MeterDisplay d;
    d.function = static_cast<std::uint8_t>(function);
    d.digits = QString::fromLatin1(digits);
    return d;
}

// Takes the display by value and returns the changed copy, so calls can be nested to set two
// flags, as the MIN and MAX row does.
MeterDisplay with(MeterDisplay d, bool MeterDisplay::*flag)
{
    d.*flag = true;
    return d;
}

}  // namespace

class LcdStateTest : public QObject {
    Q_OBJECT
private slots:
    void labels_data()
    {
        QTest::addColumn<MeterDisplay>("display");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("minVisible");

        // show() sets only the function and digits, so the prefix is set separately; it turns the
        // unit V into mV.
        MeterDisplay millivolts = show(0, "12.34");
        millivolts.prefix = UnitPrefix::Milli;
        QTest::newRow("plain number") << millivolts << "12.34" << false << "mV"
                                      << "" << false;
        // Only the zeros ahead of the number go: "0012" gives "12", while "0.612" in the diode row
        // keeps the zero before its point.
        QTest::newRow("leading zeros go") << show(0, "0012") << "12" << false << "V"
                                          << "" << false;
        QTest::newRow("negative: sign apart from the digits")
            << with(show(0, "1.5"), &MeterDisplay::negative) << "1.5" << true << "V"
            << "" << false;
        QTest::newRow("negative overflow keeps its blanks")
            << with(show(0, " OF "), &MeterDisplay::negative) << " OF " << true << "V"
            << "" << false;
        QTest::newRow("MIN") << with(show(0, "1"), &MeterDisplay::min) << "1" << false << "V"
                             << "" << true;
        // MAX is written into the function text while MIN has a label of its own, so the two can
        // be lit together.
        QTest::newRow("MIN and MAX together")
            << with(with(show(0, "1"), &MeterDisplay::min), &MeterDisplay::max) << "1" << false << "V"
            << "MAX" << true;
        QTest::newRow("REL") << with(show(0, "1"), &MeterDisplay::rel) << "1" << false << "V"
                             << "REL" << false;
        QTest::newRow("diode") << show(19, "0.612") << "0.612" << false << "V"
                               << "DIODE" << false;
        QTest::newRow("temperature") << show(25, "25.0") << "25.0" << false << "\u00B0C"
                                     << "" << false;
    }
    void labels()
    {
        QFETCH(MeterDisplay, display);
        QFETCH(QString, digits);
        QFETCH(bool, minus);
        QFETCH(QString, mode);
        QFETCH(QString, function);
        QFETCH(bool, minVisible);
        const auto frame = encodeDisplay(display);
        // Has to come before frame.value is used: a display the encoder refuses ends the row here.
        QVERIFY(frame.ok);
        Reading r;
        RunState run;
        run.STOPPED = false;
        DECODE_READING(frame.value, r, run);
        const LcdState lcd = lcdState(r, frame.value);
        QCOMPARE(lcd.DIGIT_LBL, digits);
        QCOMPARE(lcd.NEG_LBL_visible, minus);
        QCOMPARE(lcd.MODE_LBL, mode);
        QCOMPARE(lcd.FUNCTION_LBL, function);
        QCOMPARE(lcd.MIN_LBL_visible, minVisible);
    }

    // A diode frame carrying MIN (no such frame passes the check) still hides MIN behind DIODE.
    void diodeHidesMin()
    {
        // The reading supplies the function and the frame supplies the flag bits, both set by
        // hand, so neither the encoder nor DECODE_READING takes part.
        Reading r;
        r.FUNC_INDEX = FuncIndex::Diode;
        MeterFrame f;
        f.FRAME_FLAGS2 = 0x01;
        f.FRAME_DIGIT4 = 0x08;
        const LcdState lcd = lcdState(r, f);
        QCOMPARE(lcd.FUNCTION_LBL, QStringLiteral("DIODE"));
        QVERIFY(!lcd.MIN_LBL_visible);
    }

    void annunciators_data()
    {
        QTest::addColumn<int>("flags3");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("autoRange");
        QTest::addColumn<QString>("battery");
        // Every row keeps 0x02 set, and it lights none of the three labels. AUTO adds 0x01, HOLD
        // 0x10 and BAT 0x20, so all together make 0x33.
        QTest::newRow("none") << 0x02 << ""
                              << ""
                              << "";
        QTest::newRow("AUTO") << 0x03 << ""
                              << "AUTO"
                              << "";
        QTest::newRow("HOLD") << 0x12 << "HOLD"
                              << ""
                              << "";
        QTest::newRow("BAT") << 0x22 << ""
                             << ""
                             << "BAT";
        QTest::newRow("all") << 0x33 << "HOLD"
                             << "AUTO"
                             << "BAT";
    }
    void annunciators()
    {
        QFETCH(int, flags3);
        QFETCH(QString, hold);
        QFETCH(QString, autoRange);
        QFETCH(QString, battery);
        MeterFrame f;
        f.FRAME_FLAGS3 = static_cast<std::uint8_t>(flags3);
        // With a default reading, differences between the rows can only come from the flags byte.
        const LcdState lcd = lcdState(Reading(), f);
        QCOMPARE(lcd.HOLD_LBL, hold);
        QCOMPARE(lcd.AUTO_LBL, autoRange);
        QCOMPARE(lcd.BATTERY_LBL, battery);
    }
};

QTEST_GUILESS_MAIN(LcdStateTest)
#include "lcd_state_test.moc"
