// The clock text, the three record decoders (damaged records included) and the three line formats.
#include <QTest>

#include "datalog/sample_text.h"
#include "line_text.h"
#include "meter/reading.h"

using namespace vantrel;

namespace {
// Builds a record from its leading bytes. Each int is cut to eight bits, so 255 is the largest
// value that goes in unchanged. The list may be shorter than the record, since the time tests give
// three bytes only, but must not be longer than its byte array, because the index is not checked.
SampleRecord rec(std::initializer_list<int> b)
{
    SampleRecord r;
    int i = 0;
    for (int v : b)
        r.bytes[std::size_t(i++)] = std::uint8_t(v);
    return r;
}
}  // namespace

// A stored record is laid out as these tests build it: hour, minute, second, decimal code,
// hundreds of the count, rest of the count, prefix, function. Each data slot fills a table, and
// the slot of the same name without _data runs once for each of its rows.
class SampleTextTest : public QObject {
    Q_OBJECT
private slots:
    void clockTextOfSecondsOfDay_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning, no leading zero") << 9 * 3600 + 5 * 60 + 3 << "9:05:03 AM";
        QTest::newRow("midnight hour is 12 AM") << 5 << "12:00:05 AM";
        QTest::newRow("noon is 12 PM") << 12 * 3600 << "12:00:00 PM";
        QTest::newRow("last second of the day") << 86399 << "11:59:59 PM";
        // Whole days drop out: 86400 + 46800 seconds leaves 46800, which is 13:00:00. The row
        // below goes the other way, where -1 becomes 86399.
        QTest::newRow("a day later is the same time") << 86400 + 13 * 3600 << "1:00:00 PM";
        QTest::newRow("negative wraps back") << -1 << "11:59:59 PM";
    }
    void clockTextOfSecondsOfDay()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(clockText(seconds), text);
    }

    void recordTimeText_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << 0 << 0 << "12:00:00 AM";
        // Stored times carry a leading zero in the hour, unlike clockText, which gives 9:05:03 AM
        // for the time that reads 09:05:03 AM here.
        QTest::newRow("1") << 1 << 2 << 3 << "01:02:03 AM";
        QTest::newRow("9") << 9 << 5 << 3 << "09:05:03 AM";
        QTest::newRow("11") << 11 << 59 << 59 << "11:59:59 AM";
        QTest::newRow("12") << 12 << 0 << 0 << "12:00:00 PM";
        QTest::newRow("13") << 13 << 0 << 0 << "01:00:00 PM";
        QTest::newRow("23") << 23 << 59 << 59 << "11:59:59 PM";
        // An hour above 23 has no half of the day, so the text drops AM and PM and shows the three
        // numbers as they are. Minutes and seconds are not clamped either, as 75 and 200 in the
        // next row show.
        QTest::newRow("damaged hour shown as stored") << 24 << 0 << 0 << "24:00:00";
        QTest::newRow("damaged bytes keep three digits") << 255 << 75 << 200 << "255:75:200";
    }
    void recordTimeText()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(QString, text);
        QCOMPARE(RECORD_TIME_TEXT(rec({hour, minute, second})), text);
    }

    // The decimal code is the number of decimals plus one, and ten more for a negative value: code
    // 4 with count 12 gives 0.012, code 14 with 1234 gives -1.234. Code 5 takes the count as an
    // index into the message texts, and 15 does so with a minus in front.
    void recordValueText_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("d1 n5") << 1 << 5 << "5";
        QTest::newRow("d1 n0") << 1 << 0 << "0";
        QTest::newRow("d4 n12") << 4 << 12 << "0.012";
        QTest::newRow("d3 n0 keeps decimals") << 3 << 0 << "0.00";
        QTest::newRow("d4 n0 keeps decimals") << 4 << 0 << "0.000";
        QTest::newRow("d2 n1234") << 2 << 1234 << "123.4";
        QTest::newRow("d14 n1234") << 14 << 1234 << "-1.234";
        QTest::newRow("d11 n40") << 11 << 40 << "-40";
        QTest::newRow("message") << 5 << 4 << "OPEn";
        QTest::newRow("negative message keeps its sign") << 15 << 0 << "- OF ";
        QTest::newRow("message index past the table") << 5 << 16 << "";
        // 25599 is the largest count that the split into two bytes below can carry, as 255 and 99.
        // The index has no message, so only the sign is left.
        QTest::newRow("negative message index far past the table") << 15 << 25599 << "-";
        QTest::newRow("decimal code 0: plain digits") << 0 << 1234 << "1234";
        QTest::newRow("decimal code 7: plain digits") << 7 << 12 << "12";
        // A damaged code still yields its digits: 255 counts as negative, but names no number of
        // decimals, so the count follows the minus unchanged.
        QTest::newRow("decimal code 255: sign, plain digits") << 255 << 12 << "-12";
        QTest::newRow("count above 9999 keeps its digits") << 4 << 25599 << "25.599";
    }
    void recordValueText()
    {
        QFETCH(int, d);
        QFETCH(int, n);
        QFETCH(QString, text);
        // The count is stored in base 100: 1234 becomes the bytes 12 and 34. The time, prefix and
        // function bytes stay zero, as they have no part in the value text.
        QCOMPARE(RECORD_VALUE_TEXT(rec({0, 0, 0, d, n / 100, n % 100, 0, 0})), text);
    }

    // The text is a prefix followed by a unit, each looked up by its own byte: prefix 2 is u and
    // function 3 is A AC, which together make uA AC. An index past its table adds nothing, so one
    // damaged byte does not cost the other half of the text.
    void recordUnitText_data()
    {
        QTest::addColumn<int>("prefix");
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("text");
        QTest::newRow("mV") << 3 << 0 << "mV";
        QTest::newRow("diode is V") << 0 << 9 << "V";
        QTest::newRow("logic is V") << 0 << 12 << "V";
        QTest::newRow("V AC") << 0 << 1 << "V AC";
        QTest::newRow("uA AC") << 2 << 3 << "uA AC";
        QTest::newRow("KOHM") << 4 << 4 << "KOHM";
        QTest::newRow("nF") << 1 << 5 << "nF";
        QTest::newRow("MHz") << 5 << 6 << "MHz";
        QTest::newRow("%") << 0 << 7 << "%";
        QTest::newRow("S") << 0 << 8 << "S";
        QTest::newRow("CONT") << 0 << 10 << "CONT";
        QTest::newRow("hFE") << 0 << 11 << "hFE";
        QTest::newRow("dBm") << 0 << 13 << "dBm";
        QTest::newRow("°C") << 0 << 14 << "°C";
        QTest::newRow("°F") << 0 << 15 << "°F";
        QTest::newRow("prefix alone for a function past the table") << 3 << 16 << "m";
        QTest::newRow("damaged prefix and function") << 255 << 255 << "";
    }
    void recordUnitText()
    {
        QFETCH(int, prefix);
        QFETCH(int, function);
        QFETCH(QString, text);
        QCOMPARE(RECORD_UNIT_TEXT(rec({0, 0, 0, 1, 0, 0, prefix, function})), text);
    }

    void decodersReadOnlyTheirOwnBytes()
    {
        // The decimal code 5 marks a message, here OPEn, yet the unit is still decoded from the
        // last two bytes. The second check turns this round: with both unit bytes damaged the
        // value text stays the same.
        const SampleRecord message = rec({22, 15, 0, 5, 0, 4, 4, 4});
        QCOMPARE(RECORD_UNIT_TEXT(message), QStringLiteral("KOHM"));
        QCOMPARE(RECORD_VALUE_TEXT(rec({22, 15, 0, 5, 0, 4, 255, 255})), QStringLiteral("OPEn"));
    }

    void lineFormats()
    {
        Reading r;
        r.FUNC_INDEX = FuncIndex::DcVolts;
        r.COUNT_VALUE = 1234;
        r.DP_DIVISOR = 1000;
        r.PREFIX_FACTOR = 1e-3;
        r.UNIT_TEXT = QStringLiteral("mV");
        // The same reading as r in stored form: code 14 is minus with three decimals, 12 and 34
        // make 1234, prefix 3 is m and function 0 is V.
        const SampleRecord negative = rec({9, 5, 3, 14, 12, 34, 3, 0});
        // The value text is passed without a sign, and liveLine puts the minus in front because
        // POSITIVE has not been set on the reading.
        QCOMPARE(liveLine(QStringLiteral("9:05:03 AM"), r, QStringLiteral("1.234")),
                 QStringLiteral("9:05:03 AM    -1.234 mV"));
        QCOMPARE(pageLineText(negative), QStringLiteral("09:05:03 AM    -1.234 mV"));
        // The export line differs from the page line in its spacing only: eight spaces after the
        // time instead of four, and none between value and unit.
        QCOMPARE(exportLineText(negative), QStringLiteral("09:05:03 AM        -1.234mV"));

        r.POSITIVE = true;
        r.MSG_FLAG = true;
        r.MSG_TEXT = QStringLiteral("OPEn");
        r.UNIT_TEXT = QStringLiteral("KOHM");
        // With MSG_FLAG set the message takes the place of the value text passed in, and the unit
        // still follows it.
        QCOMPARE(liveLine(QStringLiteral("10:15:00 PM"), r, QStringLiteral("ignored")),
                 QStringLiteral("10:15:00 PM    OPEn KOHM"));
        QCOMPARE(exportLineText(rec({22, 15, 0, 5, 0, 4, 4, 4})), QStringLiteral("10:15:00 PM        OPEnKOHM"));
    }

    void byteLinesAreLatin1WithCrLf()
    {
        char buf[kMaxLineBytes];
        const SampleRecord celsius = rec({13, 0, 0, 2, 2, 50, 0, 14});
        // The writers return the position just past the last byte, so the length is the difference
        // from buf. The bytes 2 and 50 make a count of 250, and code 2 sets one decimal: 25.0.
        const QByteArray line(buf, writeExportLine(celsius, buf) - buf);
        // The literal is split after \xB0 because a hex escape takes in every hex digit that
        // follows, and the C would become part of it.
        QCOMPARE(line, QByteArray("01:00:00 PM        25.0\xB0"
                                  "C\r\n"));
        const QByteArray page(buf, writePageLine(celsius, buf) - buf);
        QCOMPARE(page, QByteArray("01:00:00 PM    25.0 \xB0"
                                  "C\r\n"));
    }

    void longestDamagedLineFits()
    {
        // One byte more than a line may take serves as a guard: a writer that runs past
        // kMaxLineBytes would overwrite the X even if the position it returned looked right.
        char buf[kMaxLineBytes + 1];
        buf[kMaxLineBytes] = 'X';
        // Every part is at its widest: three-digit times, a minus with the count 255 * 100 + 255 =
        // 25755, and the unit MA AC from prefix 5 and function 3.
        const SampleRecord worst = rec({255, 255, 255, 255, 255, 255, 5, 3});
        QVERIFY(writePageLine(worst, buf) - buf <= kMaxLineBytes);
        QVERIFY(writeExportLine(worst, buf) - buf <= kMaxLineBytes);
        QCOMPARE(buf[kMaxLineBytes], 'X');
    }
};

// Runs the tests with a core application only, so they need no display.
QTEST_GUILESS_MAIN(SampleTextTest)
#include "sample_text_test.moc"
