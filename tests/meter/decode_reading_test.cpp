/*
 * Checks that a raw meter frame turns into the right Reading: function, units, prefix, divisor,
 * count, sign, message and value. Hand-built frames go to DECODE_READING together with a Reading
 * and a RunState that carry state from one frame to the next, so the message and relative-mode
 * tests feed several frames in order and look at what is kept. The function table test puts each
 * frame through CHECK_FRAME first and decodes only what that accepts; the other tests call the
 * decoder directly.
 */
#include "meter/decode_reading.h"

#include "meter/frame_check.h"

#include <QTest>
#include <cstring>

using namespace vantrel;

namespace {

// Digit patterns, leftmost place first in frame().
constexpr std::uint8_t B = 0x00, D0 = 0xD7, D1 = 0x50, D2 = 0xB5, D3 = 0xF1, D4 = 0x72, D5 = 0xE3, P = 0x08;
// Some values occur under two names: LO is the same byte as D0 and LS the same as D5. One place
// therefore cannot tell a number from a message; the places have to be taken together.
constexpr std::uint8_t LO = 0xD7, LF = 0x27, LC = 0x87, LH = 0x76, LI = 0x06, LL = 0x86, LP = 0x37, LE = 0xA7,
                       Ln = 0x64, LS = 0xE3, Lh = 0x66, Lr = 0x24, Lt = 0xA6, Ld = 0xF4, Lb = 0xE6;

// Places are given as they are read on the display, left to right, and land in FRAME_DIGIT4 down
// to FRAME_DIGIT1. A decimal point is ORed into a place as P and stands to the left of that place.
MeterFrame frame(std::uint8_t mode, std::uint8_t flags1, std::uint8_t flags2, std::uint8_t left, std::uint8_t second,
                 std::uint8_t third, std::uint8_t right, std::uint8_t flags3 = 0x02)
{
    MeterFrame f;
    f.FRAME_MODE = mode;
    f.FRAME_FLAGS1 = flags1;
    f.FRAME_FLAGS2 = flags2;
    f.FRAME_DIGIT4 = left;
    f.FRAME_DIGIT3 = second;
    f.FRAME_DIGIT2 = third;
    f.FRAME_DIGIT1 = right;
    f.FRAME_FLAGS3 = flags3;
    return f;
}

constexpr std::uint8_t kMinus = 0x0A;  // flags3: minus sign and the always-set bit
constexpr std::uint8_t kRel = 0x02;    // flags2

MeterFrame volts(std::uint8_t left, std::uint8_t second, std::uint8_t third, std::uint8_t right,
                 std::uint8_t flags2 = 0, std::uint8_t flags3 = 0x02)
{
    return frame(0, 0x02, flags2, left, second, third, right, flags3);
}

// The meter's function table, row by row as the meter documents it, each with the smallest frame its
// plausibility row lets through and the prefixes that row lets through on top of it.
struct FunctionCase {
    std::uint8_t code;
    // Not in step with code: several codes share one index (2, 3 and 4 all give 2), and codes 24
    // and 25 give 15 and 14.
    int funcIndex;
    const char16_t *unit;  // before the prefix
    const char16_t *baseUnit;
    std::uint8_t flags1, flags2, flags3;  // the bits the row requires
    // Searched with strchr for each letter of kPrefixBits. The dash matches none of them, so a row
    // of "-" expects all five prefixes to be refused.
    const char *prefixes;                 // "-" for none, then the letters the row accepts
};

constexpr FunctionCase kFunctionTable[] = {
    {0, 0, u"V", u"V", 0x02, 0x00, 0x02, "-m"},        {1, 1, u"V AC", u"V AC", 0x02, 0x00, 0x06, "-m"},
    {2, 2, u"A", u"A", 0x04, 0x00, 0x02, "-mu"},       {3, 2, u"A", u"A", 0x04, 0x00, 0x02, "-mu"},
    {4, 2, u"A", u"A", 0x04, 0x00, 0x02, "-mu"},       {5, 3, u"A AC", u"A AC", 0x04, 0x00, 0x06, "-mu"},
    {6, 3, u"A AC", u"A AC", 0x04, 0x00, 0x06, "-mu"}, {7, 3, u"A AC", u"A AC", 0x04, 0x00, 0x06, "-mu"},
    {8, 4, u"OHM", u"ohm", 0x40, 0x00, 0x02, "-mKM"},  {9, 5, u"F", u"F", 0x08, 0x00, 0x02, "-nu"},
    {10, 6, u"Hz", u"Hz", 0x80, 0x00, 0x02, "-KM"},    {11, 6, u"Hz", u"Hz", 0x80, 0x00, 0x02, "-KM"},
    {12, 6, u"Hz", u"Hz", 0x80, 0x00, 0x02, "-KM"},    {13, 7, u"%", u"%", 0x00, 0x08, 0x02, "-"},
    {14, 7, u"%", u"%", 0x00, 0x08, 0x02, "-"},        {15, 7, u"%", u"%", 0x00, 0x08, 0x02, "-"},
    {16, 8, u"S", u"S", 0x00, 0x10, 0x02, "-mnu"},     {17, 8, u"S", u"S", 0x00, 0x10, 0x02, "-mnu"},
    {18, 8, u"S", u"S", 0x00, 0x10, 0x02, "-mnu"},     {19, 9, u"V", u"V", 0x02, 0x00, 0x42, "-"},
    {20, 10, u"CONT", u"ohm", 0x00, 0x00, 0x82, "-"},  {21, 11, u"hFE", u"hFE", 0x00, 0x04, 0x02, "-"},
    {22, 12, u"V", u"V", 0x02, 0x00, 0x02, "-"},       {23, 13, u"dBm", u"dBm", 0x00, 0x20, 0x02, "-"},
    {24, 15, u"", u"", 0x00, 0x00, 0x02, "-"},         {25, 14, u"\u00B0C", u"\u00B0C", 0x00, 0x00, 0x02, "-"},
};

struct PrefixBits {
    char letter;
    // n and u live in flags2, the others in flags1; each is a bit of its own, so it can be ORed
    // onto a row's required bits.
    std::uint8_t flags1, flags2;
    double factor;
};

constexpr PrefixBits kPrefixBits[] = {
    {'n', 0x00, 0x40, 1e-9}, {'u', 0x00, 0x80, 1e-6}, {'m', 0x01, 0x00, 1e-3},
    {'K', 0x20, 0x00, 1e3},  {'M', 0x10, 0x00, 1e6},
};

const MeterFrame kOverflow = volts(B, LO, LF, B);
const MeterFrame kNegativeOverflow = volts(B, LO, LF, B, 0, kMinus);

}  // namespace

class DecodeReadingTest : public QObject {
    Q_OBJECT
private slots:
    // The frames here skip CHECK_FRAME, so a row need not be one the check accepts. The expected
    // value is count * prefix / divisor, with the sign from positive.
    void decode_data()
    {
        QTest::addColumn<MeterFrame>("frame");
        QTest::addColumn<int>("funcIndex");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("baseUnit");
        QTest::addColumn<double>("prefix");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<double>("count");
        QTest::addColumn<bool>("positive");
        QTest::addColumn<QString>("message");  // "" for a number
        QTest::addColumn<double>("value");

        // P on the third place leaves two digits behind the point, so the divisor is 100: 1234 /
        // 100 * 1e-3 = 0.01234 V.
        QTest::newRow("12.34 mV") << frame(0, 0x03, 0, D1, D2, D3 | P, D4) << 0 << "mV"
                                  << "V" << 1e-3 << 100 << 1234.0 << true << "" << 0.01234;
        // 0xC0 sets both the n and the u bit. n has to win: 450 * 1e-9, not 450 * 1e-6.
        QTest::newRow("n wins over u") << frame(9, 0x08, 0xC0, B, D4, D5, D0) << 5 << "nF"
                                       << "F" << 1e-9 << 1 << 450.0 << true << "" << 450e-9;
        // Points on the second and fourth places would mean 1000 and 10; the leftmost decides, so
        // 1234 / 1000 = 1.234.
        QTest::newRow("leftmost decimal point wins") << volts(D1, D2 | P, D3, D4 | P) << 0 << "V"
                                                     << "V" << 1.0 << 1000 << 1234.0 << true << "" << 1.234;
        QTest::newRow("point left of the rightmost digit") << volts(D1, D2, D3, D4 | P) << 0 << "V"
                                                           << "V" << 1.0 << 10 << 1234.0 << true << "" << 123.4;
        // COUNT_VALUE stays a magnitude: the places read 0040, POSITIVE turns false and only
        // value() becomes -40.
        QTest::newRow("negative, blanks count as 0") << volts(B, B, D4, D0, 0, kMinus) << 0 << "V"
                                                     << "V" << 1.0 << 1 << 40.0 << false << "" << -40.0;
        QTest::newRow("KOHM") << frame(8, 0x60, 0, D1, D0, D0, D0) << 4 << "KOHM"
                              << "ohm" << 1e3 << 1 << 1000.0 << true << "" << 1e6;
        QTest::newRow("M prefix") << frame(8, 0x50, 0, D1, D0, D0, D0) << 4 << "MOHM"
                                  << "ohm" << 1e6 << 1 << 1000.0 << true << "" << 1e9;
        QTest::newRow("u prefix on amps") << frame(2, 0x04, 0x80, D1, D2, D3, D4) << 2 << "uA"
                                          << "A" << 1e-6 << 1 << 1234.0 << true << "" << 1234e-6;
        QTest::newRow("A AC") << frame(6, 0x04, 0, B, B, B, D1, 0x06) << 3 << "A AC"
                              << "A AC" << 1.0 << 1 << 1.0 << true << "" << 1.0;
        QTest::newRow("continuity") << frame(20, 0, 0, B, B, B, D5, 0x82) << 10 << "CONT"
                                    << "ohm" << 1.0 << 1 << 5.0 << true << "" << 5.0;
        QTest::newRow("logic") << frame(22, 0x02, 0, B, B, B, D1) << 12 << "V"
                               << "V" << 1.0 << 1 << 1.0 << true << "" << 1.0;
        QTest::newRow("function 24 has no unit") << frame(24, 0, 0, B, B, B, D1) << 15 << ""
                                                 << "" << 1.0 << 1 << 1.0 << true << "" << 1.0;
        // For a temperature the rightmost place holds the unit letter, leaving three digits: 250 /
        // 10 = 25.0.
        QTest::newRow("25.0 degrees C") << frame(25, 0, 0, D2, D5, D0 | P, LC) << 14 << "\u00B0C"
                                        << "\u00B0C" << 1.0 << 10 << 250.0 << true << "" << 25.0;
        QTest::newRow("2.50 degrees F") << frame(25, 0, 0, D2, D5 | P, D0, LF) << 14 << "\u00B0F"
                                        << "\u00B0F" << 1.0 << 100 << 250.0 << true << "" << 2.5;
        QTest::newRow("point before the unit letter") << frame(25, 0, 0, D2, D5, D0, LC | P) << 14 << "\u00B0C"
                                                      << "\u00B0C" << 1.0 << 1 << 250.0 << true << "" << 250.0;
        // An overflow still honours the point and the prefix: the count becomes 4000, and 4000 /
        // 100 * 1e-3 = 0.04 V, the full scale of that range.
        QTest::newRow("overflow: full scale of the range") << frame(0, 0x03, 0, B, LO, LF | P, B) << 0 << "mV"
                                                           << "V" << 1e-3 << 100 << 4000.0 << true << " OF " << 0.04;
        QTest::newRow("negative overflow") << kNegativeOverflow << 0 << "V"
                                           << "V" << 1.0 << 1 << 4000.0 << false << " OF " << -4000.0;
        // Temperatures overflow at 1000 instead of 4000. The rightmost place is blank, so there is
        // no unit to show, and BASE_UNIT keeps the degrees C that decode() put there beforehand.
        QTest::newRow("temperature overflow") << frame(25, 0, 0, B, LO, LF, B) << 14 << ""
                                              << "\u00B0C" << 1.0 << 1 << 1000.0 << true << " OF " << 1000.0;
        // The frame holds no point; the 1000 comes from the message itself, which makes the high
        // level 4000 / 1000 = 4.0 V.
        QTest::newRow("logic high") << frame(22, 0x02, 0, B, LH, LI, B) << 12 << "Logic"
                                    << "V" << 1.0 << 1000 << 4000.0 << true << " HI " << 4.0;
        QTest::newRow("logic low") << frame(22, 0x02, 0, B, LL, LO, B) << 12 << "Logic"
                                   << "V" << 1.0 << 1 << 0.0 << true << " LO " << 0.0;
        // The prefix is ten times the K factor while the unit text remains KOHM: 4000 * 10000 =
        // 4e7 ohm.
        QTest::newRow("open") << frame(8, 0x60, 0, LO, LP, LE, Ln) << 4 << "KOHM"
                              << "ohm" << 10000.0 << 1 << 4000.0 << true << "OPEn" << 4e7;
        QTest::newRow("short") << frame(20, 0, 0, LS, Lh, Lr, Lt, 0x82) << 10 << "CONT"
                               << "ohm" << 1.0 << 1 << 0.0 << true << "Shrt" << 0.0;
        QTest::newRow("unknown text") << volts(B, Ld, Lb, B) << 0 << "V"
                                      << "V" << 1.0 << 1 << 0.0 << true << "----" << 0.0;
    }
    void decode()
    {
        QFETCH(MeterFrame, frame);
        QFETCH(int, funcIndex);
        QFETCH(QString, unit);
        QFETCH(QString, baseUnit);
        QFETCH(double, prefix);
        QFETCH(int, divisor);
        QFETCH(double, count);
        QFETCH(bool, positive);
        QFETCH(QString, message);
        QFETCH(double, value);

        Reading r;
        r.BASE_UNIT = QStringLiteral("\u00B0C");  // what a previous temperature frame left
        RunState run;
        // A new RunState is STOPPED. Clearing that makes this a frame in the middle of a run; none
        // of the rows sets REL, so the guard must stay off.
        run.STOPPED = false;
        QVERIFY(!DECODE_READING(frame, r, run).relGuard);
        QCOMPARE(int(r.FUNC_INDEX), funcIndex);
        QCOMPARE(r.UNIT_TEXT, unit);
        QCOMPARE(r.BASE_UNIT, baseUnit);
        QCOMPARE(r.PREFIX_FACTOR, prefix);
        QCOMPARE(r.DP_DIVISOR, divisor);
        QCOMPARE(r.COUNT_VALUE, count);
        QCOMPARE(r.POSITIVE, positive);
        QCOMPARE(r.MSG_FLAG, !message.isEmpty());
        if (r.MSG_FLAG)
            QCOMPARE(r.MSG_TEXT, message);
        // QCOMPARE on doubles allows a tiny relative error, which the prefix products need; where
        // 0.0 is expected the result has to be exactly 0.
        QCOMPARE(r.value(), value);
    }

    // Every function code with every prefix its row accepts; the prefixes it refuses fail the check,
    // so no other combination reaches the decoder.
    void functionTable_data()
    {
        QTest::addColumn<MeterFrame>("frame");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("funcIndex");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("baseUnit");
        QTest::addColumn<double>("factor");

        for (const FunctionCase &c : kFunctionTable) {
            const bool temperature = c.code == 25;
            const MeterFrame plain = temperature ? frame(c.code, c.flags1, c.flags2, D2, D5, D0, LC, c.flags3)
                                                 : frame(c.code, c.flags1, c.flags2, D1, D2, D3, D4, c.flags3);
            const QString base = QString::fromUtf16(c.baseUnit);
            QTest::addRow("%d", c.code) << plain << true << c.funcIndex << QString::fromUtf16(c.unit) << base << 1.0;
            for (const PrefixBits &p : kPrefixBits) {
                MeterFrame f = plain;
                f.FRAME_FLAGS1 |= p.flags1;
                f.FRAME_FLAGS2 |= p.flags2;
                const bool accepted = std::strchr(c.prefixes, p.letter) != nullptr;
                // A prefix goes in front of the unit on the display only: code 0 with m gives "mV"
                // while the base unit remains "V". For a refused row these columns are never
                // compared.
                QTest::addRow("%d %c", c.code, p.letter)
                    << f << accepted << c.funcIndex << QChar(p.letter) + QString::fromUtf16(c.unit) << base << p.factor;
            }
        }
        QTest::newRow("25 F") << frame(25, 0, 0, D2, D5, D0, LF) << true << 14 << "\u00B0F"
                              << "\u00B0F" << 1.0;
        // Any other letter: no unit on the LCD, and the axis keeps the previous frame's unit.
        QTest::newRow("25 other") << frame(25, 0, 0, D2, D5, D0, LH) << true << 14 << ""
                                  << "kept" << 1.0;
    }
    void functionTable()
    {
        QFETCH(MeterFrame, frame);
        QFETCH(bool, accepted);
        QFETCH(int, funcIndex);
        QFETCH(QString, unit);
        QFETCH(QString, baseUnit);
        QFETCH(double, factor);

        // CHECK_FRAME wants the places from right to left, the reverse of the order frame() takes
        // them in.
        const std::uint8_t bytes[] = {frame.FRAME_MODE,   frame.FRAME_FLAGS1, frame.FRAME_FLAGS2, frame.FRAME_DIGIT1,
                                      frame.FRAME_DIGIT2, frame.FRAME_DIGIT3, frame.FRAME_DIGIT4, frame.FRAME_FLAGS3};
        QCOMPARE(CHECK_FRAME(bytes), accepted);
        if (!accepted)
            return;
        Reading r;
        // A marker that is no real unit: it shows whether the decoder set BASE_UNIT or left it
        // alone.
        r.BASE_UNIT = QStringLiteral("kept");
        RunState run;
        DECODE_READING(frame, r, run);
        QCOMPARE(int(r.FUNC_INDEX), funcIndex);
        QCOMPARE(r.UNIT_TEXT, unit);
        QCOMPARE(r.BASE_UNIT, baseUnit);
        QCOMPARE(r.PREFIX_FACTOR, factor);
        QVERIFY(!r.MSG_FLAG);
        const double count = FuncIndex(funcIndex) == FuncIndex::Temperature ? 250 : 1234;
        QCOMPARE(r.COUNT_VALUE, count);
        QCOMPARE(r.value(), count * factor);
    }

    // A number after a message clears MSG_FLAG again.
    void numberAfterMessage()
    {
        Reading r;
        RunState run;
        DECODE_READING(kOverflow, r, run);
        QVERIFY(r.MSG_FLAG);
        DECODE_READING(volts(B, B, B, D1), r, run);
        QVERIFY(!r.MSG_FLAG);
        QCOMPARE(r.COUNT_VALUE, 1.0);
    }

    void relativeGuard()
    {
        Reading r;
        RunState run;  // STOPPED: just started
        // REL in the first frame of a stopped run raises the guard. It is reported to the caller
        // in the result and STOPPED stays set, but the Reading is still filled in.
        const DecodeResult first = DECODE_READING(volts(B, B, B, D1, kRel), r, run);
        QVERIFY(first.relGuard);
        QVERIFY(run.STOPPED);
        QVERIFY(r.REL_ON);
        QCOMPARE(r.COUNT_VALUE, 1.0);  // decoding went on

        // After the caller's stop and a new start, a REL-free frame ends the guard for the run.
        QVERIFY(!DECODE_READING(volts(B, B, B, D2), r, run).relGuard);
        QVERIFY(!run.STOPPED);
        QVERIFY(!DECODE_READING(volts(B, B, B, D3, kRel), r, run).relGuard);
        QVERIFY(!run.STOPPED);
    }

    // Overflow in relative mode reads as the limit in the sign's direction, frozen at the first REL frame.
    void relativeOverflow_data()
    {
        QTest::addColumn<MeterFrame>("reference");
        QTest::addColumn<MeterFrame>("overflow");
        QTest::addColumn<double>("count");
        // The limit is 4000 less the signed reference upwards and 4000 plus it downwards. With
        // 1500: 2500 and 5500; with -1500 the two swap. COUNT_VALUE is a magnitude here too.
        QTest::newRow("positive ref, up") << volts(D1, D5, D0, D0) << kOverflow << 2500.0;
        QTest::newRow("positive ref, down") << volts(D1, D5, D0, D0) << kNegativeOverflow << 5500.0;
        QTest::newRow("negative ref, up") << volts(D1, D5, D0, D0, 0, kMinus) << kOverflow << 5500.0;
        QTest::newRow("negative ref, down") << volts(D1, D5, D0, D0, 0, kMinus) << kNegativeOverflow << 2500.0;
    }
    void relativeOverflow()
    {
        QFETCH(MeterFrame, reference);
        QFETCH(MeterFrame, overflow);
        QFETCH(double, count);
        Reading r;
        RunState run;
        DECODE_READING(reference, r, run);
        // 0x08 is the minus bit of kMinus, so the reference is kept with its sign, unlike
        // COUNT_VALUE.
        QCOMPARE(r.REL_REF, reference.FRAME_FLAGS3 & 0x08 ? -1500.0 : 1500.0);
        DECODE_READING(volts(B, B, D2, D0, kRel), r, run);  // REL on: limits latch, REL_REF stays
        QCOMPARE(r.REL_REF, reference.FRAME_FLAGS3 & 0x08 ? -1500.0 : 1500.0);
        // A copy, because the fetched frame comes without REL; setting it makes the overflow use
        // the latched limits instead of 4000.
        MeterFrame relOverflow = overflow;
        relOverflow.FRAME_FLAGS2 = kRel;
        DECODE_READING(relOverflow, r, run);
        QCOMPARE(r.COUNT_VALUE, count);
    }

    void relativeLimitsFollowTheReference()
    {
        Reading r;
        RunState run;
        DECODE_READING(volts(D1, D0, D0, D0), r, run);
        DECODE_READING(volts(B, B, B, D1, kRel), r, run);
        QVERIFY(r.REL_LATCHED);
        // 4000 - 1000 and 4000 + 1000, taken from the last reading before REL, not from the 1 now
        // shown.
        QCOMPARE(r.REL_POS_LIMIT, 3000.0);
        QCOMPARE(r.REL_NEG_LIMIT, 5000.0);

        // A message without REL keeps the reference but ends the REL period.
        DECODE_READING(kOverflow, r, run);
        // Had the overflow counted as a reading, the reference would now be 4000.
        QCOMPARE(r.REL_REF, 1000.0);
        QVERIFY(!r.REL_LATCHED);
        DECODE_READING(volts(D2, D0, D0, D0), r, run);
        QCOMPARE(r.REL_REF, 2000.0);
        DECODE_READING(volts(B, B, B, D1, kRel), r, run);
        // New limits show that the latch was released: 4000 - 2000 and 4000 + 2000. A latch still
        // held would keep 3000 and 5000.
        QCOMPARE(r.REL_POS_LIMIT, 2000.0);
        QCOMPARE(r.REL_NEG_LIMIT, 6000.0);
    }
};

QTEST_GUILESS_MAIN(DecodeReadingTest)
#include "decode_reading_test.moc"
