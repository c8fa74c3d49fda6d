/*
 * Sends displays through the encoder, the frame reader and the decoder and expects to get back
 * what went in. A MeterDisplay becomes nine bytes, READ_FRAME accepts or refuses them, and
 * DECODE_READING and lcdState turn an accepted frame into the number, message, unit and labels
 * that are compared. Which displays must be accepted is stated a second time in kAllows, apart
 * from the frame bits, so encoder and frame check are measured against it. Smaller tests cover
 * displays with few fields set and texts the encoder has to refuse.
 */
#include "meter/frame_encoder.h"

#include "display/lcd_state.h"
#include "meter/decode_reading.h"
#include "meter/frame_search.h"
#include "meter/msg_table.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <initializer_list>

using namespace vantrel;

// QVariant carries this type through addColumn and QFETCH, and the macro has to stand at global
// scope, outside the namespace below.
Q_DECLARE_METATYPE(MeterDisplay)

namespace {

struct PrefixCase {
    UnitPrefix prefix;
    double factor;
    char16_t letter;  // 0: none
};

constexpr std::array<PrefixCase, 6> kPrefixes{{
    {UnitPrefix::None, 1.0, 0},
    {UnitPrefix::Nano, 1e-9, u'n'},
    {UnitPrefix::Micro, 1e-6, u'u'},
    {UnitPrefix::Milli, 1e-3, u'm'},
    {UnitPrefix::Kilo, 1e3, u'K'},
    {UnitPrefix::Mega, 1e6, u'M'},
}};

// Every decimal point position; a temperature shows three places and its unit letter.
const QStringList kNumbers{QStringLiteral("3999"), QStringLiteral("1.234"), QStringLiteral("40.00"),
                           QStringLiteral("0.5")};
// Three digits, since the fourth place carries the unit letter. "250." is legal here because its
// point falls before that letter. Keep four entries, as in kNumbers: everyAcceptedDisplay takes
// the first four texts as numbers.
const QStringList kTemperatures{QStringLiteral("250"), QStringLiteral("25.0"), QStringLiteral("2.50"),
                                QStringLiteral("250.")};
// MSG_TABLE entries the meter's letters can spell (" dB " needs an upper-case B, 11..14 are never searched).
constexpr std::array kMessageEntries{0, 1, 2, 3, 4, 5, 6, 8, 9, 10};

// Counts the digits behind the point: "40.00" gives 100, "3999" gives 1, and "250." also gives 1
// because nothing follows the point.
int expectedDivisor(const QString &digits)
{
    const int point = static_cast<int>(digits.indexOf(u'.'));
    if (point < 0)
        return 1;
    int divisor = 1;
    for (qsizetype i = point + 1; i < digits.size(); ++i)
        divisor *= 10;
    return divisor;
}

// Reads the digits as if there were no point: "40.00" gives 4000 and "0.5" gives 5.
double expectedCount(const QString &digits)
{
    QString plain = digits;
    plain.remove(u'.');
    return plain.toDouble();
}

// The values are bit positions in a mask, so kAnnunciators has to stay last: it is the count, 9,
// and sets the loop bound of 512 combinations. describe() prints the mask with Hold as the
// rightmost bit.
enum Annunciator { Hold, Auto, Min, Max, Rel, Bat, Ac, Diode, Beep, kAnnunciators };

MeterDisplay withAnnunciators(MeterDisplay d, int mask)
{
    d.hold = mask & (1 << Hold);
    d.autoRange = mask & (1 << Auto);
    d.min = mask & (1 << Min);
    d.max = mask & (1 << Max);
    d.rel = mask & (1 << Rel);
    d.bat = mask & (1 << Bat);
    d.ac = mask & (1 << Ac);
    d.diode = mask & (1 << Diode);
    d.beep = mask & (1 << Beep);
    return d;
}

// What the LCD must say about the annunciators the display was encoded with.
void checkAnnunciators(const MeterDisplay &d, const Reading &r, const MeterFrame &f, QString &why)
{
    // Mismatches are appended to why instead of failing at once, so one failure message names all
    // labels that differ.
    const LcdState lcd = lcdState(r, f);
    const bool diodeFunction = d.function == 19;
    // The order is the priority on the single function label: DIODE, then MAX, then REL. MIN has
    // its own label, so MIN and MAX can show at once.
    const QString function = diodeFunction ? QStringLiteral("DIODE")
                             : d.max       ? QStringLiteral("MAX")
                             : d.rel       ? QStringLiteral("REL")
                                           : QString();
    if (lcd.HOLD_LBL != (d.hold ? QStringLiteral("HOLD") : QString()))
        why += QStringLiteral(" HOLD");
    if (lcd.AUTO_LBL != (d.autoRange ? QStringLiteral("AUTO") : QString()))
        why += QStringLiteral(" AUTO");
    if (lcd.BATTERY_LBL != (d.bat ? QStringLiteral("BAT") : QString()))
        why += QStringLiteral(" BAT");
    if (lcd.MIN_LBL_visible != (d.min && !diodeFunction))
        why += QStringLiteral(" MIN");
    if (lcd.FUNCTION_LBL != function)
        why += QStringLiteral(" function label");
    if (lcd.NEG_LBL_visible != d.negative)
        why += QStringLiteral(" sign");
}

// What the meter can show in each function, stated per display rather than per frame bit.
struct FunctionAllows {
    int first, last;
    // Holds no copy of the elements. This works because kAllows is a namespace-scope constant,
    // whose backing arrays live as long as it does.
    std::initializer_list<UnitPrefix> prefixes;
    bool minRelMax;  // MIN, REL and MAX may show
    // -1 where there is none. The encoder adds this one by itself, so a display passes with the
    // flag set or clear.
    int forced;      // annunciator the function always shows, so its flag changes nothing
};

// The ranges cover functions 0 to 25 without gap or overlap, so the first match in meterCanShow is
// the only one.
const FunctionAllows kAllows[] = {
    {0, 0, {UnitPrefix::None, UnitPrefix::Milli}, true, -1},
    {1, 1, {UnitPrefix::None, UnitPrefix::Milli}, true, Ac},
    {2, 4, {UnitPrefix::None, UnitPrefix::Milli, UnitPrefix::Micro}, true, -1},
    {5, 7, {UnitPrefix::None, UnitPrefix::Milli, UnitPrefix::Micro}, true, Ac},
    {8, 8, {UnitPrefix::None, UnitPrefix::Milli, UnitPrefix::Kilo, UnitPrefix::Mega}, true, -1},
    {9, 9, {UnitPrefix::None, UnitPrefix::Nano, UnitPrefix::Micro}, true, -1},
    {10, 12, {UnitPrefix::None, UnitPrefix::Kilo, UnitPrefix::Mega}, true, -1},
    {13, 15, {UnitPrefix::None}, true, -1},
    {16, 18, {UnitPrefix::None, UnitPrefix::Milli, UnitPrefix::Nano, UnitPrefix::Micro}, true, -1},
    {19, 19, {UnitPrefix::None}, false, Diode},
    {20, 20, {UnitPrefix::None}, false, Beep},
    {21, 25, {UnitPrefix::None}, false, -1},
};

bool meterCanShow(int function, UnitPrefix prefix, int mask)
{
    const auto on = [mask](int a) { return (mask & (1 << a)) != 0; };
    for (const FunctionAllows &a : kAllows) {
        if (function < a.first || function > a.last)
            continue;
        if (std::find(a.prefixes.begin(), a.prefixes.end(), prefix) == a.prefixes.end())
            return false;
        if (!a.minRelMax && (on(Min) || on(Rel) || on(Max)))
            return false;
        // REL never shares the display: this check refuses it with MIN and the next with MAX. MIN
        // together with MAX is accepted.
        if (on(Min) && on(Rel))
            return false;
        if (on(Rel) && on(Max) && !on(Min))
            return false;
        // AC, the diode symbol and the beep show only in the functions that always show them.
        for (int only : {Ac, Diode, Beep}) {
            // Asking for one of the three outside its own function makes the display impossible;
            // leaving it out inside that function is fine, as it is shown anyway.
            if (on(only) && a.forced != only)
                return false;
        }
        return true;
    }
    return false;
}

QString describe(const MeterDisplay &d, int mask)
{
    return QStringLiteral("function %1 \"%2\" negative %3 prefix %4 annunciators %5")
        .arg(d.function)
        .arg(d.digits)
        .arg(d.negative)
        .arg(static_cast<int>(d.prefix))
        .arg(mask, 9, 2, QChar(u'0'));
}

}  // namespace

class FrameRoundTripTest : public QObject {
    Q_OBJECT
private slots:
    // Every combination the function's plausibility row accepts comes back as it was encoded; the
    // combinations it refuses (prefixes or annunciators the function cannot show) stay unaccepted.
    void everyAcceptedDisplay_data()
    {
        QTest::addColumn<int>("function");
        for (int f = 0; f <= 25; ++f)
            QTest::addRow("function %d", f) << f;
    }
    // Four numbers and ten messages, six prefixes, 512 masks and two signs make 86016 displays per
    // function.
    void everyAcceptedDisplay()
    {
        QFETCH(int, function);
        QStringList texts = function == 25 ? kTemperatures : kNumbers;
        for (int entry : kMessageEntries)
            texts << msgTableEntry(entry);

        // Guards against a run that passes because everything was refused: with no prefix and no
        // annunciators each of the 14 texts must pass with both signs, so at least 28.
        int accepted = 0;
        for (const QString &text : texts) {
            // True for the texts that came from MSG_TABLE, which follow the four numbers. The
            // encoder has to be told, because an all-blank text would otherwise be the number 0.
            const bool message = !texts.mid(0, 4).contains(text);
            for (const PrefixCase &prefix : kPrefixes) {
                for (int mask = 0; mask < (1 << kAnnunciators); ++mask) {
                    for (bool negative : {false, true}) {
                        MeterDisplay d;
                        d.function = static_cast<std::uint8_t>(function);
                        d.digits = text;
                        d.message = message;
                        d.negative = negative;
                        d.prefix = prefix.prefix;
                        d = withAnnunciators(d, mask);
                        const OutcomeOf<MeterFrame> encoded = encodeDisplay(d);
                        // The encoder must not refuse a display merely because the meter cannot
                        // show it; that is left to READ_FRAME.
                        QVERIFY2(encoded.ok, qPrintable(describe(d, mask) + u' ' + encoded.message));
                        const QByteArray bytes = frameBytes(encoded.value);
                        QCOMPARE(bytes.size(), 9);

                        MeterFrame frame;
                        const bool canShow = meterCanShow(function, prefix.prefix, mask);
                        // Fails both ways: a frame refused that the meter can show, and one
                        // accepted that it cannot.
                        if (READ_FRAME(bytes, frame, 9).accepted != canShow)
                            QFAIL(qPrintable(describe(d, mask)
                                             + (canShow ? QStringLiteral(": refused") : QStringLiteral(": accepted"))));
                        if (!canShow)
                            continue;
                        ++accepted;
                        Reading r;
                        RunState run;
                        // As in the middle of a run, so a frame with REL does not meet the guard
                        // for the first one.
                        run.STOPPED = false;
                        DECODE_READING(frame, r, run);

                        QString why;
                        checkAnnunciators(d, r, frame, why);
                        if (r.REL_ON != d.rel)
                            why += QStringLiteral(" REL");
                        if (r.POSITIVE == negative)
                            why += QStringLiteral(" POSITIVE");
                        if (r.MSG_FLAG != message)
                            why += QStringLiteral(" MSG_FLAG");
                        if (message) {
                            if (r.MSG_TEXT != text || msgTableEntry(r.MSG_INDEX) != text)
                                why += QStringLiteral(" message ") + r.MSG_TEXT;
                        } else {
                            if (r.COUNT_VALUE != expectedCount(text))
                                why += QStringLiteral(" count %1").arg(r.COUNT_VALUE);
                            if (r.DP_DIVISOR != expectedDivisor(text))
                                why += QStringLiteral(" divisor %1").arg(r.DP_DIVISOR);
                            if (r.PREFIX_FACTOR != prefix.factor)
                                why += QStringLiteral(" prefix");
                            if (prefix.letter && !r.UNIT_TEXT.startsWith(QChar(prefix.letter)))
                                why += QStringLiteral(" unit ") + r.UNIT_TEXT;
                            // temperatureUnit is not set in these loops, so this also fixes its
                            // default as C.
                            if (function == 25 && r.UNIT_TEXT != QStringLiteral("\u00B0C"))
                                why += QStringLiteral(" temperature unit ") + r.UNIT_TEXT;
                        }
                        if (!why.isEmpty())
                            QFAIL(qPrintable(describe(d, mask) + QStringLiteral(":") + why));
                    }
                }
            }
        }
        // Each function has at least its plain reading and every message accepted.
        QVERIFY(accepted >= 2 * static_cast<int>(texts.size()));
    }

    // Displays the meter sends, straight from the encoder with no help from the caller.
    void plainDisplayIsAccepted_data()
    {
        QTest::addColumn<MeterDisplay>("display");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        // Sets function, digits and prefix only. The AC, diode and continuity rows below thus
        // depend on the encoder adding the annunciator their function always shows.
        const auto make = [](int function, const char *digits, UnitPrefix prefix = UnitPrefix::None) {
            MeterDisplay d;
            d.function = static_cast<std::uint8_t>(function);
            d.digits = QString::fromLatin1(digits);
            d.prefix = prefix;
            return d;
        };
        QTest::newRow("1.234 V") << make(0, "1.234") << "V" << 1.234;
        QTest::newRow("AC mV") << make(1, "400.0", UnitPrefix::Milli) << "mV AC" << 0.4;
        QTest::newRow("K ohm") << make(8, "10.00", UnitPrefix::Kilo) << "KOHM" << 10000.0;
        QTest::newRow("nF") << make(9, "47.0", UnitPrefix::Nano) << "nF" << 47e-9;
        QTest::newRow("MHz") << make(11, "1.000", UnitPrefix::Mega) << "MHz" << 1e6;
        QTest::newRow("duty") << make(13, "50.0") << "%" << 50.0;
        QTest::newRow("ms") << make(16, "20.00", UnitPrefix::Milli) << "mS" << 0.02;
        QTest::newRow("diode") << make(19, "0.612") << "V" << 0.612;
        QTest::newRow("continuity") << make(20, "12.3") << "CONT" << 12.3;
        QTest::newRow("hFE") << make(21, "120") << "hFE" << 120.0;
        QTest::newRow("dBm") << make(23, "10.5") << "dBm" << 10.5;
        MeterDisplay fahrenheit = make(25, "98.6");
        fahrenheit.temperatureUnit = 'F';
        QTest::newRow("degrees F") << fahrenheit << "\u00B0F" << 98.6;
        MeterDisplay minus = make(0, "1.5");
        minus.negative = true;
        QTest::newRow("minus") << minus << "V" << -1.5;
        // message is not set, so the four blanks come back as the number 0; blankMessageIsAMessage
        // sends the same text with it set.
        QTest::newRow("blank message") << make(0, "    ") << "V" << 0.0;
    }
    void plainDisplayIsAccepted()
    {
        QFETCH(MeterDisplay, display);
        QFETCH(QString, unit);
        QFETCH(double, value);
        MeterFrame frame;
        QVERIFY(READ_FRAME(encodeFrame(display), frame, 9).accepted);
        Reading r;
        RunState run;
        DECODE_READING(frame, r, run);
        QCOMPARE(r.UNIT_TEXT, unit);
        QCOMPARE(r.value(), value);
    }

    // An all-blank display is the number 0 unless it is asked for as a message.
    void blankMessageIsAMessage()
    {
        MeterDisplay d;
        d.digits = QStringLiteral("    ");
        d.message = true;
        MeterFrame frame;
        QVERIFY(READ_FRAME(encodeFrame(d), frame, 9).accepted);
        Reading r;
        RunState run;
        DECODE_READING(frame, r, run);
        QVERIFY(r.MSG_FLAG);
        QCOMPARE(r.MSG_INDEX, 10);
    }

    void unencodable_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("digits");
        // The rows other than kelvin pass C, which is valid, so the digits alone can be the cause
        // of the refusal.
        QTest::addColumn<char>("unit");
        QTest::newRow("five places") << 0 << "12345" << 'C';
        QTest::newRow("two points") << 0 << "1.2.3" << 'C';
        // A point belongs between two places: ahead of the leftmost or behind the rightmost there
        // is nowhere to draw it.
        QTest::newRow("point before the leftmost place") << 0 << ".1234" << 'C';
        QTest::newRow("point after the rightmost place") << 0 << "123." << 'C';
        QTest::newRow("no pattern for the letter") << 0 << " OX " << 'C';
        QTest::newRow("no pattern for 8 as a letter") << 0 << "8-88" << 'C';
        QTest::newRow("temperature with four places") << 25 << "1234" << 'C';
        QTest::newRow("temperature in kelvin") << 25 << "250" << 'K';
    }
    void unencodable()
    {
        QFETCH(int, function);
        QFETCH(QString, digits);
        QFETCH(char, unit);
        MeterDisplay d;
        d.function = static_cast<std::uint8_t>(function);
        d.digits = digits;
        d.temperatureUnit = unit;
        const OutcomeOf<MeterFrame> refused = encodeDisplay(d);
        QVERIFY(!refused.ok);
        QVERIFY(!refused.message.isEmpty());
        // encodeFrame has no room for a reason, so the refusal shows as an empty array;
        // encodeDisplay carries the message.
        QVERIFY(encodeFrame(d).isEmpty());
    }
};

QTEST_GUILESS_MAIN(FrameRoundTripTest)
#include "frame_encoder_test.moc"
