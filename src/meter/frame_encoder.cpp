/*
 * Builds a meter frame from a description of the display. The text is split into glyphs and a
 * point, padded to four places and looked up as segment patterns; the flag bytes are then ORed
 * together from prefix, unit, symbols and raw extras. The checksum comes last because it covers
 * the eight bytes before it. The first thing that cannot be shown ends the work with a reason, and
 * no state outlives a call.
 */
#include "meter/frame_encoder.h"

#include "meter/frame_checksum.h"
#include "meter/segments.h"

#include <array>
#include <optional>

namespace vantrel {

namespace {

struct UnitBits {
    std::uint8_t flags1;
    std::uint8_t flags2;
    std::uint8_t flags3;
};

// The unit bits each function's plausibility row requires; the index is the function code.
constexpr std::array<UnitBits, 26> kRequiredUnitBits{{
    {0x02, 0, 0},    {0x02, 0, 0x04}, {0x04, 0, 0}, {0x04, 0, 0}, {0x04, 0, 0}, {0x04, 0, 0x04}, {0x04, 0, 0x04},
    {0x04, 0, 0x04}, {0x40, 0, 0},    {0x08, 0, 0}, {0x80, 0, 0}, {0x80, 0, 0}, {0x80, 0, 0},    {0, 0x08, 0},
    {0, 0x08, 0},    {0, 0x08, 0},    {0, 0x10, 0}, {0, 0x10, 0}, {0, 0x10, 0}, {0x02, 0, 0x40}, {0, 0, 0x80},
    {0, 0x04, 0},    {0, 0, 0},       {0, 0x20, 0}, {0, 0, 0},    {0, 0, 0},
}};

struct PrefixBits {
    std::uint8_t flags1;
    std::uint8_t flags2;
};

// Indexed by UnitPrefix.
constexpr std::array<PrefixBits, 6> kPrefixBits{{{0, 0}, {0, 0x40}, {0, 0x80}, {0x01, 0}, {0x20, 0}, {0x10, 0}}};

constexpr int kTemperatureFunction = 25;

// A blank that is no digit pattern, for a message made of blanks only: with 0x00 the meter's
// display would read as the number 0.
constexpr std::uint8_t kMessageBlank = 0x01;

// Gives no value when the table has no such glyph. A message's blank is answered before the
// search; a number's blank has to come from the digit table.
std::optional<std::uint8_t> patternOf(QChar c, bool message)
{
    if (message && c == u' ')
        return std::uint8_t{0x00};
    const auto find = [c](const auto &table) -> std::optional<std::uint8_t> {
        for (const SegmentGlyph &g : table) {
            if (QChar::fromLatin1(g.glyph) == c)
                return g.pattern;
        }
        return std::nullopt;
    };
    return message ? find(kLetterPatterns) : find(kDigitPatterns);
}

bool isNumberText(const QString &text)
{
    for (QChar c : text) {
        // isDigit() also accepts digits of other scripts, so the bound keeps to ASCII. An empty
        // text passes as a number and is later padded to four blanks.
        if (!(c.isDigit() && c.unicode() < 128) && c != u' ' && c != u'.')
            return false;
    }
    return true;
}

struct Places {
    QString glyphs;        // leftmost first
    int pointBefore = -1;  // place index the decimal point stands left of
};

Outcome splitPlaces(const QString &text, Places &out)
{
    for (QChar c : text) {
        if (c == u'.') {
            if (out.pointBefore >= 0)
                return Outcome::failure(QStringLiteral("more than one decimal point in \"%1\"").arg(text));
            // The glyphs gathered so far are those left of the point: "1.234" gives glyphs "1234"
            // and pointBefore 1.
            out.pointBefore = static_cast<int>(out.glyphs.size());
        } else {
            out.glyphs += c;
        }
    }
    return Outcome::success();
}

}  // namespace

OutcomeOf<MeterFrame> encodeDisplay(const MeterDisplay &display)
{
    // A minus sign in the text makes it a message as well; a number's sign comes from the negative
    // field.
    const bool message = display.message || !isNumberText(display.digits);
    // A message takes all four places, so with function 25 it gets no unit letter.
    const bool temperature = display.function == kTemperatureFunction && !message;

    Places places;
    if (const Outcome split = splitPlaces(display.digits, places); !split.ok)
        return OutcomeOf<MeterFrame>::failure(split.message);
    if (temperature) {
        if (display.temperatureUnit != 'C' && display.temperatureUnit != 'F')
            return OutcomeOf<MeterFrame>::failure(QStringLiteral("temperature unit must be C or F"));
        // Added before the length check and the padding, so the letter lands in the rightmost
        // place and a number of four digits is refused.
        places.glyphs += QChar::fromLatin1(display.temperatureUnit);
    }
    if (places.glyphs.size() > 4)
        return OutcomeOf<MeterFrame>::failure(QStringLiteral("\"%1\" has more than four places").arg(display.digits));
    // Padding moves the point along with the glyphs: "40.5" is "405" with the point at 2, then "
    // 405" with it at 3. A trailing point, as in "123.", ends at 4 and is refused below.
    const int pad = 4 - static_cast<int>(places.glyphs.size());
    places.glyphs = QString(pad, u' ') + places.glyphs;
    if (places.pointBefore >= 0)
        places.pointBefore += pad;
    // Bit 3 of the leftmost place is MAX: a point can only stand left of the other three.
    if (places.pointBefore == 0 || places.pointBefore == 4)
        return OutcomeOf<MeterFrame>::failure(
            QStringLiteral("no decimal point position for \"%1\"").arg(display.digits));

    std::uint8_t digit[4];  // leftmost first
    bool anyNonDigit = false;
    for (int i = 0; i < 4; ++i) {
        // The temperature letter is a letter even though the rest of the display is a number.
        const bool letter = message || (temperature && i == 3);
        const auto p = patternOf(places.glyphs[i], letter);
        if (!p)
            return OutcomeOf<MeterFrame>::failure(QStringLiteral("no segment pattern for '%1'").arg(places.glyphs[i]));
        digit[i] = *p;
        bool notDigit = false;
        // The digit's value is dropped; what counts is whether the decoder's own test would find a
        // digit here.
        Get_Digit(*p, notDigit);
        anyNonDigit = anyNonDigit || notDigit;
    }
    // One place that is no digit is enough for the decoder to see a message, so blanks change only
    // when there is none.
    if (message && !anyNonDigit) {
        for (std::uint8_t &d : digit) {
            if (d == 0x00)
                d = kMessageBlank;
        }
    }
    // The point is ORed in after the pattern lookup. No point is still below 0 here, because pad
    // is added only to a real position.
    if (places.pointBefore > 0)
        digit[places.pointBefore] |= kPointBit;
    if (display.max)
        digit[0] |= kPointBit;

    MeterFrame f;
    f.FRAME_MODE = display.function;
    // The fields count from the right: FRAME_DIGIT4 is the leftmost place, which the decoder
    // weighs by 1000.
    f.FRAME_DIGIT4 = digit[0];
    f.FRAME_DIGIT3 = digit[1];
    f.FRAME_DIGIT2 = digit[2];
    f.FRAME_DIGIT1 = digit[3];

    // The enum value is the index, so its order must match the table, and a new prefix needs a row
    // at the same place.
    const PrefixBits prefix = kPrefixBits[static_cast<std::size_t>(display.prefix)];
    f.FRAME_FLAGS1 = prefix.flags1;
    f.FRAME_FLAGS2 = prefix.flags2;
    f.FRAME_FLAGS3 = kFlags3AlwaysSet;
    // Codes from 26 up have no row and get no unit bits. Function 1 with Milli gives flags1 0x01 |
    // 0x02 = 0x03 and adds 0x04 to flags3, which its check row accepts.
    if (display.requiredUnitBits && display.function < kRequiredUnitBits.size()) {
        const UnitBits &unit = kRequiredUnitBits[display.function];
        f.FRAME_FLAGS1 |= unit.flags1;
        f.FRAME_FLAGS2 |= unit.flags2;
        f.FRAME_FLAGS3 |= unit.flags3;
    }
    f.FRAME_FLAGS2 |= (display.min ? kFlags2Min : 0) | (display.rel ? kFlags2Rel : 0);
    f.FRAME_FLAGS3 |= (display.autoRange ? kFlags3Auto : 0) | (display.ac ? kFlags3Ac : 0)
                      | (display.negative ? kFlags3Minus : 0) | (display.hold ? kFlags3Hold : 0)
                      | (display.bat ? kFlags3Bat : 0) | (display.diode ? kFlags3Diode : 0)
                      | (display.beep ? kFlags3Beep : 0);
    // ORing can add bits but not clear any set above; to leave unit bits out, requiredUnitBits
    // must be false.
    f.FRAME_FLAGS1 |= display.extraFlags1;
    f.FRAME_FLAGS2 |= display.extraFlags2;
    f.FRAME_FLAGS3 |= display.extraFlags3;
    // Must follow the last change to a field. frameBytes does not read FRAME_CHECKSUM, so its
    // unset value has no effect here.
    f.FRAME_CHECKSUM = static_cast<std::uint8_t>(frameBytes(f).at(8));
    return OutcomeOf<MeterFrame>::success(f);
}

QByteArray frameBytes(const MeterFrame &f)
{
    // The digits go out rightmost first, the reverse of the digit array in encodeDisplay.
    // CHECK_FRAME relies on this order: its b[3] is FRAME_DIGIT1 and its b[6] FRAME_DIGIT4.
    const std::uint8_t bytes[8] = {f.FRAME_MODE,   f.FRAME_FLAGS1, f.FRAME_FLAGS2, f.FRAME_DIGIT1,
                                   f.FRAME_DIGIT2, f.FRAME_DIGIT3, f.FRAME_DIGIT4, f.FRAME_FLAGS3};
    QByteArray out(kFrameLength, '\0');
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>(bytes[i]);
    // The sum starts at 57 and keeps its low byte: eight bytes adding up to 200 give 257, sent as
    // 1.
    out[8] = static_cast<char>(frameChecksum(bytes));
    return out;
}

QByteArray encodeFrame(const MeterDisplay &display)
{
    const OutcomeOf<MeterFrame> frame = encodeDisplay(display);
    // The reason for a failure is lost here, so a caller has to test for an empty array.
    return frame.ok ? frameBytes(frame.value) : QByteArray();
}

}  // namespace vantrel
