/*
 * Runs READ_FRAME over hand-made and random chunks and compares what it accepts, where, and which
 * threshold it asks for next. Hand-made candidates get their checksum from frameOf, so a refusal
 * can be pinned on one cause: length, offset, checksum or plausibility. referenceSearch repeats
 * the search with its own checksum loop and referenceCheck, and randomChunks holds the two against
 * each other. There, accepted frames go on through decoding, display and gauge, with the state
 * kept from one chunk to the next.
 */
#include "meter/frame_search.h"

#include "display/gauge.h"
#include "display/lcd_state.h"
#include "meter/decode_reading.h"

#include <QTest>
#include <array>
#include <initializer_list>
#include <random>

using namespace vantrel;

namespace {

using Bytes8 = std::array<std::uint8_t, 8>;

// A candidate with the checksum the meter would put on it.
QByteArray frameOf(const Bytes8 &b)
{
    QByteArray out;
    // The sum starts at 57, not 0. kVoltsZero gives 57 + 2 + 2 = 61, kOneVolt gives 57 + 2 + 80 +
    // 2 = 141.
    int sum = 57;
    for (std::uint8_t x : b) {
        out.append(static_cast<char>(x));
        sum += x;
    }
    out.append(static_cast<char>(sum % 256));
    return out;
}

// Bytes 1..8: mode, flags1, flags2, digit1 (right) .. digit4 (left), flags3.
const Bytes8 kVoltsZero{0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02};
const Bytes8 kOneVolt{0x00, 0x02, 0x00, 0x50, 0x00, 0x00, 0x00, 0x02};

bool bit(std::uint8_t b, int n)
{
    return (b >> n) & 1;
}

// Only the listed bits may be set.
bool only(std::uint8_t b, std::initializer_list<int> allowed)
{
    // A zero byte passes with whatever list is given, so a bit that must be set needs its own test
    // beside this one. With {0, 1} allowed, 0x03 passes and 0x05 fails on bit 2.
    for (int n = 0; n < 8; ++n) {
        if (bit(b, n) && std::find(allowed.begin(), allowed.end(), n) == allowed.end())
            return false;
    }
    return true;
}

// The plausibility rules written out bit by bit, as a second opinion on CHECK_FRAME.
bool referenceCheck(const std::uint8_t *b)
{
    // The names count bytes from one, the array from zero: b2 is b[1] and b8 is b[7].
    const std::uint8_t b2 = b[1], b3 = b[2], b8 = b[7];
    const bool max = bit(b[6], 3);
    if (bit(b3, 0) && bit(b3, 1))
        return false;
    if (bit(b3, 1) && !bit(b3, 0) && max)
        return false;
    // At most one of the three right digits may carry bit 3. In the fourth digit byte the same bit
    // is read as max above, so it is not counted here.
    if (bit(b[3], 3) + bit(b[4], 3) + bit(b[5], 3) > 1)
        return false;
    if (!bit(b8, 1))
        return false;
    // The two forms of byte 8 exclude each other through bit 2: 0x06 fails the plain form and
    // passes the AC one, 0x02 the other way round.
    const bool plainB8 = only(b8, {0, 1, 3, 4, 5});
    const bool acB8 = bit(b8, 2) && only(b8, {0, 1, 2, 3, 4, 5});
    switch (b[0]) {
    case 0:
        return bit(b2, 1) && only(b2, {0, 1}) && only(b3, {0, 1}) && plainB8;
    case 1:
        return bit(b2, 1) && only(b2, {0, 1}) && only(b3, {0, 1}) && acB8;
    case 2:
    case 3:
    case 4:
        return bit(b2, 2) && only(b2, {0, 2}) && only(b3, {0, 1, 7}) && plainB8;
    case 5:
    case 6:
    case 7:
        return bit(b2, 2) && only(b2, {0, 2}) && only(b3, {0, 1, 7}) && acB8;
    case 8:
        // Bits 0 to 5 of b2 are left free in this mode: 0x60 passes, while 0xC0 fails on bit 7.
        return bit(b2, 6) && !bit(b2, 7) && only(b3, {0, 1}) && plainB8;
    case 9:
        return b2 == 0x08 && only(b3, {0, 1, 6, 7}) && plainB8;
    case 10:
    case 11:
    case 12:
        // At least one of the upper four bits must be set and none of the lower: 0x80 passes, 0x00
        // and 0x82 do not.
        return (bit(b2, 4) || bit(b2, 5) || bit(b2, 6) || bit(b2, 7)) && only(b2, {4, 5, 6, 7}) && only(b3, {0, 1})
               && plainB8;
    case 13:
    case 14:
    case 15:
        return b2 == 0 && bit(b3, 3) && only(b3, {0, 1, 3}) && plainB8;
    case 16:
    case 17:
    case 18:
        return only(b2, {0}) && bit(b3, 4) && only(b3, {0, 1, 4, 6, 7}) && plainB8;
    case 19:
        // plainB8 would refuse bit 6, so this mode and the next list their own bits for byte 8.
        // Each needs its own symbol bit and refuses the other's: 0x42 passes here, 0xC2 does not.
        return b2 == 0x02 && b3 == 0 && !max && bit(b8, 6) && only(b8, {0, 1, 3, 4, 5, 6});
    case 20:
        return b2 == 0 && b3 == 0 && !max && bit(b8, 7) && only(b8, {0, 1, 3, 4, 5, 7});
    case 21:
        return b2 == 0 && b3 == 0x04 && !max && plainB8;
    case 22:
        return only(b2, {1}) && b3 == 0 && !max && plainB8;
    case 23:
        return b2 == 0 && b3 == 0x20 && !max && plainB8;
    case 24:
    case 25:
        return b2 == 0 && b3 == 0 && !max && plainB8;
    default:
        return false;
    }
}

struct Expected {
    bool accepted = false;
    int offset = -1;
    int lastChecksum = -1;  // ninth byte of the last candidate examined, -1 when none was
};

// Tries offsets 0 to 3 as long as nine bytes fit, and stops at the first that passes. Twelve bytes
// give four candidates, ten give two, eight give none.
Expected referenceSearch(const QByteArray &chunk)
{
    Expected e;
    // Read as unsigned, since a plain char may be signed and bytes from 0x80 up would then lower
    // the sum and never equal the remainder.
    const auto *d = reinterpret_cast<const std::uint8_t *>(chunk.constData());
    for (int o = 0; o <= 3 && o + 9 <= chunk.size(); ++o) {
        int sum = 57;
        for (int i = 0; i < 8; ++i)
            sum += d[o + i];
        // Noted before the candidate is judged, so a refused one leaves its ninth byte here as
        // well.
        e.lastChecksum = d[o + 8];
        if (sum % 256 == d[o + 8] && referenceCheck(d + o)) {
            e.accepted = true;
            e.offset = o;
            return e;
        }
    }
    return e;
}

}  // namespace

class FrameSearchTest : public QObject {
    Q_OBJECT
private slots:
    // The expected threshold follows one pattern: an accepted frame gives 9, whatever it was
    // before, and a chunk without one switches 9 to 10 and 10 to 9.
    void search_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("offset");  // -1: nothing accepted
        QTest::addColumn<int>("newThreshold");

        const QByteArray a = frameOf(kVoltsZero);
        const QByteArray b = frameOf(kOneVolt);
        QTest::newRow("exactly nine bytes") << a << 9 << 0 << 9;
        QTest::newRow("accepted at threshold 10 goes back to 9") << a << 10 << 0 << 9;
        QTest::newRow("eight bytes examine nothing") << a.left(8) << 9 << -1 << 10;
        QTest::newRow("empty chunk") << QByteArray() << 10 << -1 << 9;
        QTest::newRow("two frames: the first wins") << a + b.left(3) << 9 << 0 << 9;
        // The leading three bytes only look like the start of a frame: the candidate at 0 sums to
        // 61 but its ninth byte is 0. Offsets 1 and 2 fail on the sum too, which leaves 3.
        QTest::newRow("frames at 0 and 3 of twelve") << a.left(3) + a << 9 << 3 << 9;
        QTest::newRow("ten bytes, frame at 1") << QByteArray(1, '\x55') + a << 10 << 1 << 9;
        QTest::newRow("frame at 3") << QByteArray(3, '\x00') + a << 9 << 3 << 9;
        QTest::newRow("frame at 4 is never tried") << QByteArray(4, '\x00') + a << 9 << -1 << 10;
        // A frame at 3 needs twelve bytes, and here its checksum byte is cut off.
        QTest::newRow("frame at 3 of a 11-byte chunk does not fit")
            << QByteArray(3, '\x00') + a.left(8) << 10 << -1 << 9;
        QByteArray badSum = a;
        badSum[8] = static_cast<char>(badSum[8] + 1);
        QTest::newRow("checksum off by one") << badSum << 9 << -1 << 10;
        QTest::newRow("good checksum, implausible") << frameOf({26, 0x02, 0, 0, 0, 0, 0, 0x02}) << 9 << -1 << 10;
    }
    void search()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(int, threshold);
        QFETCH(int, offset);
        QFETCH(int, newThreshold);
        MeterFrame frame;
        // No accepted frame can carry mode 77, so finding it afterwards proves that the mode was
        // not written.
        frame.FRAME_MODE = 77;
        const FrameSearchResult r = READ_FRAME(chunk, frame, threshold);
        QCOMPARE(r.accepted, offset >= 0);
        QCOMPARE(r.offset, offset);
        QCOMPARE(r.newThreshold, newThreshold);
        if (offset >= 0) {
            // Putting the fields back in wire order and adding a fresh checksum must give the nine
            // received bytes, so two swapped fields with different values would show.
            QCOMPARE(frameOf(Bytes8{frame.FRAME_MODE, frame.FRAME_FLAGS1, frame.FRAME_FLAGS2, frame.FRAME_DIGIT1,
                                    frame.FRAME_DIGIT2, frame.FRAME_DIGIT3, frame.FRAME_DIGIT4, frame.FRAME_FLAGS3}),
                     chunk.mid(offset, 9));
        } else {
            QCOMPARE(frame.FRAME_MODE, 77);  // a rejected chunk leaves the kept frame alone
        }
    }

    // The ninth byte of the last candidate examined is kept, accepted or not.
    void checksumOfLastCandidate()
    {
        // One frame serves all four calls, because the last check relies on the checksum the third
        // call left in it.
        MeterFrame frame;
        // No offset passes here: the first candidate sums to 57 + 36 = 93 against a ninth byte of
        // 9, and the later ones miss as well, so the search runs on to offset 3.
        const QByteArray junk = QByteArray::fromHex("0102030405060708090a0b0c");
        READ_FRAME(junk, frame, 9);
        QCOMPARE(frame.FRAME_CHECKSUM, 0x0c);  // offset 3, byte 12
        READ_FRAME(junk.left(10), frame, 9);
        QCOMPARE(frame.FRAME_CHECKSUM, 0x0a);
        const QByteArray good = frameOf(kOneVolt);
        READ_FRAME(QByteArray(1, '\x07') + good, frame, 9);
        QCOMPARE(frame.FRAME_CHECKSUM, static_cast<std::uint8_t>(good[8]));
        READ_FRAME(good.left(8), frame, 9);
        QCOMPARE(frame.FRAME_CHECKSUM, static_cast<std::uint8_t>(good[8]));  // nothing examined
    }

    // Frames the rules must refuse even with a correct checksum.
    void rejected_data()
    {
        // Nine bytes leave offset 0 as the one candidate, and frameOf makes its checksum right, so
        // only the plausibility rules can refuse these rows.
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("points in bytes 4 and 6") << frameOf({0, 0x02, 0, 0x08, 0, 0x08, 0, 0x02});
        QTest::newRow("points in bytes 5 and 6") << frameOf({0, 0x02, 0, 0, 0x08, 0x08, 0, 0x02});
        QTest::newRow("MIN and REL") << frameOf({0, 0x02, 0x03, 0, 0, 0, 0, 0x02});
        QTest::newRow("REL and MAX") << frameOf({0, 0x02, 0x02, 0, 0, 0, 0x08, 0x02});
        QTest::newRow("byte 8 bit 1 clear") << frameOf({0, 0x02, 0, 0, 0, 0, 0, 0x00});
        QTest::newRow("code 26") << frameOf({26, 0x02, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("code 255") << frameOf({255, 0, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("volts without V") << frameOf({0, 0x00, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("volts with K") << frameOf({0, 0x22, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("DC volts with AC") << frameOf({0, 0x02, 0, 0, 0, 0, 0, 0x06});
        QTest::newRow("AC volts without AC") << frameOf({1, 0x02, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("amps with n") << frameOf({2, 0x04, 0x40, 0, 0, 0, 0, 0x02});
        QTest::newRow("ohm with Hz") << frameOf({8, 0xC0, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("farad with m") << frameOf({9, 0x09, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("Hz without unit bits") << frameOf({10, 0x00, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("Hz with V") << frameOf({10, 0x82, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("duty without %") << frameOf({13, 0, 0x00, 0, 0, 0, 0, 0x02});
        QTest::newRow("period with dBm") << frameOf({16, 0, 0x30, 0, 0, 0, 0, 0x02});
        QTest::newRow("diode with MAX") << frameOf({19, 0x02, 0, 0, 0, 0, 0x08, 0x42});
        QTest::newRow("diode without its symbol") << frameOf({19, 0x02, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("diode with beep") << frameOf({19, 0x02, 0, 0, 0, 0, 0, 0xC2});
        QTest::newRow("continuity with MIN") << frameOf({20, 0, 0x01, 0, 0, 0, 0, 0x82});
        QTest::newRow("hFE with REL") << frameOf({21, 0, 0x06, 0, 0, 0, 0, 0x02});
        QTest::newRow("logic with A") << frameOf({22, 0x04, 0, 0, 0, 0, 0, 0x02});
        QTest::newRow("temperature with MAX") << frameOf({25, 0, 0, 0, 0, 0, 0x08, 0x02});
        QTest::newRow("temperature with diode symbol") << frameOf({25, 0, 0, 0, 0, 0, 0, 0x42});
    }
    void rejected()
    {
        QFETCH(QByteArray, frame);
        MeterFrame kept;
        QVERIFY(!READ_FRAME(frame, kept, 9).accepted);
    }

    // Random and damaged chunks: the search agrees with the reference on every one, and whatever it
    // accepts decodes and displays without harm.
    void randomChunks()
    {
        // A fixed seed repeats the same chunks on each run with the same standard library, so a
        // failure can be reproduced.
        std::mt19937 rng(20240611);
        std::uniform_int_distribution<int> byte(0, 255);
        const std::array<Bytes8, 6> seeds{{
            kVoltsZero,
            kOneVolt,
            {1, 0x03, 0x00, 0x72, 0xF1, 0xBD, 0x50, 0x07},   // 1.234 mV AC, AUTO
            {8, 0x60, 0x00, 0x00, 0x27, 0xD7, 0x00, 0x13},   // " OF " KOHM, AUTO, HOLD
            {25, 0x00, 0x00, 0x87, 0xDF, 0xE3, 0xB5, 0x02},  // 25.0 °C
            {19, 0x02, 0x00, 0xD7, 0xD7, 0xDF, 0x50, 0x42},  // diode 1.000 V
        }};
        // These live outside the loop on purpose: each accepted frame is decoded on top of what
        // earlier ones left behind.
        Reading reading;
        RunState run;
        GaugeState gauge;
        MeterFrame frame;
        int acceptedCount = 0;
        for (int i = 0; i < 200000; ++i) {
            QByteArray chunk;
            switch (i % 4) {
            case 0: {  // pure noise
                const int n = byte(rng) % 24;
                for (int k = 0; k < n; ++k)
                    chunk.append(static_cast<char>(byte(rng)));
                break;
            }
            case 1: {  // a valid frame with a few bits flipped
                chunk = frameOf(seeds[static_cast<std::size_t>(byte(rng)) % seeds.size()]);
                const int flips = 1 + byte(rng) % 3;
                for (int k = 0; k < flips; ++k)
                    chunk[byte(rng) % 9] = static_cast<char>(chunk[byte(rng) % 9] ^ (1 << (byte(rng) % 8)));
                break;
            }
            case 2: {  // a valid frame behind 0..5 bytes of junk, maybe truncated
                // Junk of 0 to 3 bytes leaves the frame within reach of the search, 4 or 5 bytes
                // put it beyond the last offset tried.
                chunk = QByteArray(byte(rng) % 6, '\0');
                for (char &c : chunk)
                    c = static_cast<char>(byte(rng));
                chunk += frameOf(seeds[static_cast<std::size_t>(byte(rng)) % seeds.size()]);
                if (byte(rng) % 3 == 0)
                    chunk.truncate(byte(rng) % chunk.size());
                break;
            }
            default: {  // noise made to pass the checksum, so the rules do the rejecting
                Bytes8 b;
                for (std::uint8_t &x : b)
                    x = static_cast<std::uint8_t>(byte(rng));
                // Modes 0 to 26 keep one unknown code in play. Bit 1 of the last byte is needed in
                // every mode, so it is set to let more chunks reach the rules per mode. Both
                // changes must come before frameOf adds the checksum.
                b[0] = static_cast<std::uint8_t>(b[0] % 27);
                b[7] |= 0x02;
                chunk = frameOf(b);
                break;
            }
            }
            const Expected want = referenceSearch(chunk);
            // A refused chunk can still change the checksum, so the old value is kept for chunks
            // too short to hold a candidate.
            const MeterFrame before = frame;
            const FrameSearchResult got = READ_FRAME(chunk, frame, 9);
            if (got.accepted != want.accepted || got.offset != want.offset)
                QFAIL(qPrintable(QStringLiteral("chunk %1: accepted %2 at %3, expected %4 at %5")
                                     .arg(QString::fromLatin1(chunk.toHex()))
                                     .arg(got.accepted)
                                     .arg(got.offset)
                                     .arg(want.accepted)
                                     .arg(want.offset)));
            QCOMPARE(frame.FRAME_CHECKSUM, want.lastChecksum < 0 ? before.FRAME_CHECKSUM : want.lastChecksum);
            if (!got.accepted)
                continue;
            ++acceptedCount;
            const DecodeResult decoded = DECODE_READING(frame, reading, run);
            Q_UNUSED(decoded);
            const LcdState lcd = lcdState(reading, frame);
            QVERIFY(!lcd.DIGIT_LBL.isEmpty());
            SET_ANALOG(reading, run, gauge);
            gaugeTick(reading, gauge);
            QVERIFY(reading.DP_DIVISOR == 1 || reading.DP_DIVISOR == 10 || reading.DP_DIVISOR == 100
                    || reading.DP_DIVISOR == 1000);
        }
        // Without this floor the loop could pass with hardly a frame accepted, and the checks on
        // decoding and display would have tested nothing.
        QVERIFY2(acceptedCount > 1000, "the random chunks must reach the decoder often");
    }
};

QTEST_GUILESS_MAIN(FrameSearchTest)
#include "frame_search_test.moc"
