// Building the 8-byte SampleRecord from the stamp and the Reading, and the Reading back from it.
#include <QTest>

#include <cmath>

#include "datalog/sample_record.h"
#include "meter/reading.h"

using namespace vantrel;

using Bytes = QList<int>;

// Checks the packing of a stamp and a Reading into a SampleRecord, the unpacking, and the range
// check on stored bytes. Qt Test runs a test slot once per row of the slot with the same name plus
// _data, and a row's values fill the columns in addColumn order. The bytes are, in order: hour,
// minute, second, decimal code, two count bytes of 0 to 99, prefix code, function code.
class SampleRecordTest : public QObject {
    Q_OBJECT
private slots:
    void recordOfReading_data()
    {
        QTest::addColumn<int>("stamp");
        QTest::addColumn<int>("func");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<double>("prefix");
        QTest::addColumn<bool>("positive");
        QTest::addColumn<bool>("message");
        QTest::addColumn<int>("msgIndex");
        QTest::addColumn<Bytes>("bytes");
        // The stamp is 32703 s, which splits into 9, 5, 3. Divisor 1000 gives decimal code 4, the
        // negative sign adds 10 to make 14, and the count 1234 is stored as 12 and 34.
        QTest::newRow("-1.234 V") << 9 * 3600 + 5 * 60 + 3 << 0 << "V" << 1234.0 << 1000 << 1.0 << false << false << 0
                                  << Bytes{9, 5, 3, 14, 12, 34, 0, 0};
        // Decimal code 5 marks a message. The count bytes then hold the message index, here 0 and
        // 4, and the count of 4000 is not stored.
        QTest::newRow("OPEn, factor 10000 has no code") << 22 * 3600 + 15 * 60 << 4 << "OHM" << 4000.0 << 1 << 10000.0
                                                        << true << true << 4 << Bytes{22, 15, 0, 5, 0, 4, 0, 4};
        // 15 is the message code 5 plus 10 for the sign, so the sign is kept although the index is
        // 0.
        QTest::newRow("negative message")
            << 0 << 0 << "mV" << 4000.0 << 10 << 1e-3 << false << true << 0 << Bytes{0, 0, 0, 15, 0, 0, 3, 0};
        QTest::newRow("°F is function 15")
            << 0 << 14 << "°F" << 725.0 << 10 << 1.0 << true << false << 0 << Bytes{0, 0, 0, 2, 7, 25, 0, 15};
        QTest::newRow("°C stays 14") << 0 << 14 << "°C" << 250.0 << 10 << 1.0 << true << false << 0
                                     << Bytes{0, 0, 0, 2, 2, 50, 0, 14};
        QTest::newRow("12:00:05 AM is hour 0, n prefix")
            << 5 << 5 << "nF" << 9999.0 << 100 << 1e-9 << true << false << 0 << Bytes{0, 0, 5, 3, 99, 99, 1, 5};
        QTest::newRow("12:00:05 PM is hour 12, u prefix")
            << 12 * 3600 + 5 << 2 << "uA" << 0.0 << 1 << 1e-6 << true << false << 0 << Bytes{12, 0, 5, 1, 0, 0, 2, 2};
        QTest::newRow("11:59:59 PM is hour 23, K prefix")
            << 86399 << 4 << "KOHM" << 1.0 << 1 << 1e3 << true << false << 0 << Bytes{23, 59, 59, 1, 0, 1, 4, 4};
        // 86430 modulo 86400 is 30, so the hour byte is 0 and not 24.
        QTest::newRow("M prefix, stamp past midnight wraps")
            << 86400 + 30 << 6 << "MHz" << 1.0 << 1 << 1e6 << true << false << 0 << Bytes{0, 0, 30, 1, 0, 1, 5, 6};
        // 123456 does not fit in two bytes of 0 to 99, so 9999 is stored. Divisor 7 gets decimal
        // code 1, the same as divisor 1.
        QTest::newRow("count out of range is clamped, odd divisor as 1")
            << 0 << 0 << "V" << 123456.0 << 7 << 1.0 << true << false << 0 << Bytes{0, 0, 0, 1, 99, 99, 0, 0};
        QTest::newRow("NaN count stores 0")
            << 0 << 0 << "V" << qQNaN() << 1 << 1.0 << true << false << 0 << Bytes{0, 0, 0, 1, 0, 0, 0, 0};
    }
    void recordOfReading()
    {
        // QFETCH needs the exact type given to addColumn, so the narrower fields are filled by
        // casts from int below.
        QFETCH(int, stamp);
        QFETCH(int, func);
        QFETCH(QString, unit);
        QFETCH(double, count);
        QFETCH(int, divisor);
        QFETCH(double, prefix);
        QFETCH(bool, positive);
        QFETCH(bool, message);
        QFETCH(int, msgIndex);
        QFETCH(Bytes, bytes);
        Reading r;
        r.FUNC_INDEX = FuncIndex(func);
        r.UNIT_TEXT = unit;
        r.COUNT_VALUE = count;
        r.DP_DIVISOR = std::int16_t(divisor);
        r.PREFIX_FACTOR = prefix;
        r.POSITIVE = positive;
        r.MSG_FLAG = message;
        r.MSG_INDEX = std::int16_t(msgIndex);
        const SampleRecord rec = makeSampleRecord(stamp, r);
        QCOMPARE(Bytes(rec.bytes.begin(), rec.bytes.end()), bytes);
        QVERIFY(isValidRecord(rec));  // whatever the reading, what is stored reads back as a sample

        // A run taken up after a crash plots its records again: read back, they store the same bytes,
        // and a number keeps its value (a count the record clamped keeps the clamped one).
        const Reading back = readingOfRecord(rec);
        QCOMPARE(makeSampleRecord(stamp, back).bytes, rec.bytes);
        QCOMPARE(back.MSG_FLAG, message);
        // Skips the rows whose value the record cannot carry: a NaN is stored as 0, and a message
        // loses its count and divisor. The negative message goes in with divisor 10, but the same
        // bytes read back as -4.0 V in the message test below.
        if (!message && std::isfinite(count) && count <= 9999 && divisor != 7)
            QCOMPARE(back.value(), r.value());
    }

    void readingOfMessageRecord_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("baseUnit");
        QTest::addColumn<double>("value");
        // With no count in the record, the value has to come from the message: 4000 at prefix code
        // 3 (1e-3) is 4 V, negative because of the 10 in code 15.
        QTest::newRow("- OF mV") << Bytes{0, 0, 0, 15, 0, 0, 3, 0} << " OF "
                                 << "V" << -4.0;
        // The prefix byte is 0, yet the value needs the factor 10000, so unpacking has to supply
        // it from the other bytes.
        QTest::newRow("OPEn") << Bytes{0, 0, 0, 5, 0, 4, 0, 4} << "OPEn"
                              << "ohm" << 4000.0 * 10000;
        QTest::newRow("OF °F") << Bytes{0, 0, 0, 5, 0, 0, 0, 15} << " OF "
                               << "°F" << 1000.0;
    }
    void readingOfMessageRecord()
    {
        QFETCH(Bytes, bytes);
        SampleRecord rec;
        // The copy checks no length, so a row must list exactly eight values.
        std::copy(bytes.begin(), bytes.end(), rec.bytes.begin());
        const Reading r = readingOfRecord(rec);
        QVERIFY(r.MSG_FLAG);
        QFETCH(QString, text);
        QCOMPARE(r.MSG_TEXT, text);
        QFETCH(QString, baseUnit);
        QCOMPARE(r.BASE_UNIT, baseUnit);
        QFETCH(double, value);
        QCOMPARE(r.value(), value);
    }

    // The rule that tells a sample from bytes no STORE_SAMPLE wrote: one byte out of its range at a time.
    void validRecord_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<bool>("valid");
        // Code 15 is a negative message, so the count bytes are read as message index 15, the
        // largest accepted.
        QTest::newRow("23:59:59, 99.99 in the largest codes") << Bytes{23, 59, 59, 15, 0, 15, 5, 15} << true;
        QTest::newRow("midnight, 9999, number") << Bytes{0, 0, 0, 1, 99, 99, 0, 0} << true;
        // Only the decimal code rules this out: midnight, count 0, prefix 0 and function 0 are
        // legal, but decimal codes start at 1.
        QTest::newRow("zeros: a hole") << Bytes{0, 0, 0, 0, 0, 0, 0, 0} << false;
        QTest::newRow("hour 24") << Bytes{24, 0, 0, 1, 0, 0, 0, 0} << false;
        QTest::newRow("200:99:99") << Bytes{200, 99, 99, 1, 0, 0, 0, 0} << false;
        QTest::newRow("minute 60") << Bytes{0, 60, 0, 1, 0, 0, 0, 0} << false;
        QTest::newRow("second 60") << Bytes{0, 0, 60, 1, 0, 0, 0, 0} << false;
        // Codes run from 1 to 5, plus 10 when negative, so these values lie just outside or
        // between the two ranges.
        for (int code : {0, 6, 9, 10, 16, 255})
            QTest::newRow(qPrintable(QStringLiteral("decimal code %1").arg(code)))
                << Bytes{0, 0, 0, std::uint8_t(code), 0, 0, 0, 0} << false;
        QTest::newRow("count byte 100") << Bytes{0, 0, 0, 1, 100, 0, 0, 0} << false;
        QTest::newRow("count byte 100, low") << Bytes{0, 0, 0, 1, 0, 100, 0, 0} << false;
        // A message index fits in the low count byte, so the high one must be 0.
        QTest::newRow("message with a count") << Bytes{0, 0, 0, 5, 1, 0, 0, 0} << false;
        QTest::newRow("message past the table") << Bytes{0, 0, 0, 15, 0, 16, 0, 0} << false;
        QTest::newRow("prefix code 6") << Bytes{0, 0, 0, 1, 0, 0, 6, 0} << false;
        QTest::newRow("function code 16") << Bytes{0, 0, 0, 1, 0, 0, 0, 16} << false;
    }
    void validRecord()
    {
        QFETCH(Bytes, bytes);
        SampleRecord r;
        std::copy(bytes.begin(), bytes.end(), r.bytes.begin());
        // QTEST fetches the expected value from the "valid" column itself, which is why there is
        // no QFETCH for it.
        QTEST(isValidRecord(r), "valid");
    }
};

QTEST_GUILESS_MAIN(SampleRecordTest)
#include "sample_record_test.moc"
