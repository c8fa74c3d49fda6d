/*
 * Checks how the raw segment bytes of a meter frame become digits, letters and a message text, and
 * how a reading becomes number text. A slot ending in _data fills the table for the slot of the
 * same name, which Qt Test runs once per row. Single bytes go through Get_Digit and Get_MESSAGE,
 * whole frames through PACK_MESSAGE. PACK_DIGIT stands apart, as it starts from a count and a
 * divisor instead of segments.
 */
#include "meter/segments.h"

#include <QTest>

using namespace vantrel;

namespace {

// Digits are numbered from the right, so the leftmost byte goes into FRAME_DIGIT4. Callers can
// then list the bytes in reading order: 0xD7, 0x37, 0xA7, 0x64 is OPEn.
MeterFrame showing(std::uint8_t left, std::uint8_t second, std::uint8_t third, std::uint8_t right)
{
    MeterFrame f;
    f.FRAME_DIGIT4 = left;
    f.FRAME_DIGIT3 = second;
    f.FRAME_DIGIT2 = third;
    f.FRAME_DIGIT1 = right;
    return f;
}

}  // namespace

class SegmentsTest : public QObject {
    Q_OBJECT
private slots:
    void digit_data()
    {
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("digit");
        QTest::addColumn<bool>("notADigit");
        QTest::newRow("blank counts as 0") << 0x00 << 0 << false;
        QTest::newRow("0") << 0xD7 << 0 << false;
        // Bit 0x08 is the decimal point and must not change the digit: 0xDF is 0xD7 with that bit
        // set, and 0x08 alone still counts as a blank.
        QTest::newRow("0 with decimal point") << 0xDF << 0 << false;
        QTest::newRow("blank with decimal point") << 0x08 << 0 << false;
        QTest::newRow("1") << 0x50 << 1 << false;
        QTest::newRow("2") << 0xB5 << 2 << false;
        QTest::newRow("3") << 0xF1 << 3 << false;
        QTest::newRow("4") << 0x72 << 4 << false;
        QTest::newRow("5") << 0xE3 << 5 << false;
        QTest::newRow("6") << 0xE7 << 6 << false;
        QTest::newRow("7 with point") << 0x59 << 7 << false;
        QTest::newRow("8") << 0xF7 << 8 << false;
        QTest::newRow("8 with point") << 0xFF << 8 << false;
        QTest::newRow("9") << 0xF3 << 9 << false;
        // A pattern that is no digit also gives 0, so only the flag tells it from a real 0 or a
        // blank.
        QTest::newRow("letter F") << 0x27 << 0 << true;
        QTest::newRow("dash") << 0x20 << 0 << true;
        QTest::newRow("one stray segment") << 0x01 << 0 << true;
    }
    void digit()
    {
        QFETCH(int, segments);
        QFETCH(int, digit);
        QFETCH(bool, notADigit);
        bool flag = false;
        QCOMPARE(Get_Digit(static_cast<std::uint8_t>(segments), flag), digit);
        QCOMPARE(flag, notADigit);
    }

    // A valid digit leaves a raised flag alone, so one flag can gather the result of several
    // digits. The caller has to set it to false first.
    void digitNeverClearsTheFlag()
    {
        bool flag = true;
        QCOMPARE(Get_Digit(0x50, flag), 1);
        QVERIFY(flag);
    }

    void letter_data()
    {
        QTest::addColumn<int>("segments");
        QTest::addColumn<QString>("letter");
        QTest::newRow("n") << 0x64 << "n";
        QTest::newRow("E with point bit") << 0xAF << "E";
        // 0xF4 is 244 and still a letter, while 0xF5 (245) and the pattern of an 8, 0xF7 (247),
        // already give a blank.
        QTest::newRow("d, just under the blank range") << 0xF4 << "d";
        QTest::newRow("8 reads as a blank") << 0xF7 << " ";
        QTest::newRow("5 or less is blank") << 0x05 << " ";
        QTest::newRow("6 is I") << 0x06 << "I";
        QTest::newRow("245 or more is blank") << 0xF5 << " ";
        QTest::newRow("unknown pattern") << 0x50 << " ";
        QTest::newRow("O is the 0 pattern") << 0xD7 << "O";
    }
    void letter()
    {
        QFETCH(int, segments);
        QFETCH(QString, letter);
        QCOMPARE(QString(Get_MESSAGE(static_cast<std::uint8_t>(segments))), letter);
    }

    void message_data()
    {
        QTest::addColumn<MeterFrame>("frame");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("overflow") << showing(0x00, 0xD7, 0x27, 0x00) << " OF " << 0;
        QTest::newRow("open") << showing(0xD7, 0x37, 0xA7, 0x64) << "OPEn" << 4;
        QTest::newRow("points do not change letters") << showing(0xDF, 0x3F, 0xA7, 0x6C) << "OPEn" << 4;
        QTest::newRow("short") << showing(0xE3, 0x66, 0x24, 0xA6) << "Shrt" << 5;
        // Get_Digit reports 0x01 as no digit, but as a letter it is 5 or less and so a blank; four
        // blanks are a known text with its own index.
        QTest::newRow("blanks") << showing(0x01, 0x01, 0x01, 0x01) << "    " << 10;
        // Unknown texts show "----" and must be stored as "----", not as the message before them.
        QTest::newRow("lower-case db is no entry") << showing(0x00, 0xF4, 0xE6, 0x00) << "----" << 1;
        QTest::newRow("entry 11 is never searched") << showing(0x20, 0x00, 0x00, 0x00) << "----" << 1;
        QTest::newRow("three dashes") << showing(0x20, 0x20, 0x20, 0x00) << "----" << 1;
    }
    void message()
    {
        QFETCH(MeterFrame, frame);
        QFETCH(QString, text);
        QFETCH(int, index);
        // No row expects 7, so the comparison below also shows that PACK_MESSAGE writes the index,
        // even for an unknown text.
        std::int16_t msgIndex = 7;
        QCOMPARE(PACK_MESSAGE(frame, msgIndex), text);
        QCOMPARE(msgIndex, index);
    }

    void number_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<QString>("text");
        QTest::newRow("40") << 40.0 << 1 << "40";
        QTest::newRow("0") << 0.0 << 1 << "0";
        QTest::newRow("9999") << 9999.0 << 1 << "9999";
        QTest::newRow("123.4") << 1234.0 << 10 << "123.4";
        // The divisor fixes the number of decimals, and zeros are kept to fill them: 12 / 1000
        // gives 0.012, and 4000 / 100 gives 40.00.
        QTest::newRow("0.012") << 12.0 << 1000 << "0.012";
        QTest::newRow("0.00") << 0.0 << 100 << "0.00";
        QTest::newRow("3.999") << 3999.0 << 1000 << "3.999";
        QTest::newRow("0.5") << 5.0 << 10 << "0.5";
        QTest::newRow("40.00") << 4000.0 << 100 << "40.00";
        QTest::newRow("inner zeros stay") << 1000.0 << 1 << "1000";
        QTest::newRow("negative count is 0") << -5.0 << 1 << "0";
    }
    void number()
    {
        QFETCH(double, count);
        QFETCH(int, divisor);
        QFETCH(QString, text);
        Reading r;
        r.COUNT_VALUE = count;
        r.DP_DIVISOR = static_cast<std::int16_t>(divisor);
        QCOMPARE(PACK_DIGIT(r), text);
    }
};

QTEST_GUILESS_MAIN(SegmentsTest)
#include "segments_test.moc"
