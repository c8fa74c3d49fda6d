#include "meter/decode_reading.h"

#include "meter/segments.h"

#include <array>
#include <cmath>

namespace {

struct FunctionRow {
    std::uint8_t FUNC_INDEX;
    const char16_t *UNIT_TEXT;
    const char16_t *BASE_UNIT;
};

// Indexed by the function code; code 25 is temperature, whose unit is read from the display.
constexpr std::array<FunctionRow, 25> kFunctions{{
    {0, u"V", u"V"},       {1, u"V AC", u"V AC"}, {2, u"A", u"A"},         {2, u"A", u"A"},
    {2, u"A", u"A"},       {3, u"A AC", u"A AC"}, {3, u"A AC", u"A AC"},   {3, u"A AC", u"A AC"},
    {4, u"OHM", u"ohm"},   {5, u"F", u"F"},       {6, u"Hz", u"Hz"},       {6, u"Hz", u"Hz"},
    {6, u"Hz", u"Hz"},     {7, u"%", u"%"},       {7, u"%", u"%"},         {7, u"%", u"%"},
    {8, u"S", u"S"},       {8, u"S", u"S"},       {8, u"S", u"S"},         {9, u"V", u"V"},
    {10, u"CONT", u"ohm"}, {11, u"hFE", u"hFE"},  {12, u"V", u"V"},        {13, u"dBm", u"dBm"},
    {15, u"", u""},
}};

constexpr std::uint8_t kTemperatureCode = 25;
constexpr std::uint8_t kLetterC = 0x87;
constexpr std::uint8_t kLetterF = 0x27;

struct PrefixRow {
    bool inFlags2;  // else FRAME_FLAGS1
    std::uint8_t bit;
    char16_t letter;
    double factor;
};

// Tested in this order; the first match wins.
constexpr std::array<PrefixRow, 5> kPrefixes{{
    {true, 0x40, u'n', 1e-9},
    {true, 0x80, u'u', 1e-6},
    {false, 0x01, u'm', 1e-3},
    {false, 0x20, u'K', 1e3},
    {false, 0x10, u'M', 1e6},
}};

constexpr double kFullScale = 4000;
constexpr double kTemperatureFullScale = 1000;

void decodeFunction(const MeterFrame &frame, Reading &r)
{
    if (frame.FRAME_MODE < kFunctions.size()) {
        const FunctionRow &row = kFunctions[frame.FRAME_MODE];
        r.FUNC_INDEX = row.FUNC_INDEX;
        r.UNIT_TEXT = QString::fromUtf16(row.UNIT_TEXT);
        r.BASE_UNIT = QString::fromUtf16(row.BASE_UNIT);
        return;
    }
    if (frame.FRAME_MODE == kTemperatureCode) {
        r.FUNC_INDEX = kTemperatureIndex;
        const std::uint8_t unit = frame.FRAME_DIGIT1 & kSegmentMask;
        if (unit == kLetterC || unit == kLetterF) {
            r.UNIT_TEXT = (unit == kLetterC ? kCelsiusUnit : kFahrenheitUnit).toString();
            r.BASE_UNIT = r.UNIT_TEXT;
        } else {
            // Neither letter: the axis keeps the unit it had.
            r.UNIT_TEXT.clear();
        }
        return;
    }
    r.FUNC_INDEX = 255;
    r.UNIT_TEXT.clear();
    r.BASE_UNIT.clear();
}

void decodePrefix(const MeterFrame &frame, Reading &r)
{
    r.PREFIX_FACTOR = 1.0;
    for (const PrefixRow &p : kPrefixes) {
        const std::uint8_t flags = p.inFlags2 ? frame.FRAME_FLAGS2 : frame.FRAME_FLAGS1;
        if (flags & p.bit) {
            r.UNIT_TEXT.prepend(QChar(p.letter));
            r.PREFIX_FACTOR = p.factor;
            return;
        }
    }
}

std::int16_t decimalDivisor(const MeterFrame &frame)
{
    if (frame.FRAME_DIGIT3 & kPointBit)
        return 1000;
    if (frame.FRAME_DIGIT2 & kPointBit)
        return 100;
    if (frame.FRAME_DIGIT1 & kPointBit)
        return 10;
    return 1;
}

void decodeDigits(const MeterFrame &frame, Reading &r)
{
    r.MSG_FLAG = false;
    bool &flag = r.MSG_FLAG;
    if (r.FUNC_INDEX != kTemperatureIndex) {
        r.COUNT_VALUE = 1000 * Get_Digit(frame.FRAME_DIGIT4, flag) + 100 * Get_Digit(frame.FRAME_DIGIT3, flag) +
                        10 * Get_Digit(frame.FRAME_DIGIT2, flag) + Get_Digit(frame.FRAME_DIGIT1, flag);
        return;
    }
    // The rightmost place holds the unit letter, so the number has one place less.
    r.COUNT_VALUE = 100 * Get_Digit(frame.FRAME_DIGIT4, flag) + 10 * Get_Digit(frame.FRAME_DIGIT3, flag) +
                    Get_Digit(frame.FRAME_DIGIT2, flag);
    if (r.DP_DIVISOR != 1)
        r.DP_DIVISOR = static_cast<std::int16_t>(r.DP_DIVISOR / 10);
}

void followRelativeReference(Reading &r)
{
    if (r.REL_ON) {
        // The limits freeze at the first frame of a REL period.
        if (!r.REL_LATCHED) {
            r.REL_POS_LIMIT = kFullScale - r.REL_REF;
            r.REL_NEG_LIMIT = std::fabs(-kFullScale - r.REL_REF);
            r.REL_LATCHED = true;
        }
        return;
    }
    if (!r.MSG_FLAG)
        r.REL_REF = r.POSITIVE ? r.COUNT_VALUE : -r.COUNT_VALUE;
    r.REL_LATCHED = false;
}

void substituteMessage(const MeterFrame &frame, Reading &r)
{
    r.MSG_TEXT = PACK_MESSAGE(frame, r.MSG_INDEX);
    switch (r.MSG_INDEX) {
    case 0:  // " OF ": full scale of the range, or the relative limit in the sign's direction
        if (r.REL_ON)
            r.COUNT_VALUE = r.POSITIVE ? r.REL_POS_LIMIT : r.REL_NEG_LIMIT;
        else
            r.COUNT_VALUE = r.FUNC_INDEX == kTemperatureIndex ? kTemperatureFullScale : kFullScale;
        break;
    case 2:  // " HI ": a logic high reads 4.000
        r.COUNT_VALUE = kFullScale;
        r.DP_DIVISOR = 1000;
        r.PREFIX_FACTOR = 1.0;
        r.UNIT_TEXT = QStringLiteral("Logic");
        break;
    case 3:  // " LO "
        r.COUNT_VALUE = 0;
        r.UNIT_TEXT = QStringLiteral("Logic");
        break;
    case 4:  // "OPEn"
        r.COUNT_VALUE = kFullScale;
        r.PREFIX_FACTOR = 10000;
        break;
    default:  // "----", "Shrt" and the rest
        r.COUNT_VALUE = 0;
        break;
    }
}

} // namespace

DecodeResult DECODE_READING(const MeterFrame &frame, Reading &r, RunState &run)
{
    DecodeResult result;
    decodeFunction(frame, r);
    r.REL_ON = frame.FRAME_FLAGS2 & kFlags2Rel;
    if (!r.REL_ON)
        run.STOPPED = false;
    result.relGuard = run.STOPPED;
    decodePrefix(frame, r);
    r.DP_DIVISOR = decimalDivisor(frame);
    decodeDigits(frame, r);
    r.POSITIVE = !(frame.FRAME_FLAGS3 & kFlags3Minus);
    followRelativeReference(r);
    if (r.MSG_FLAG)
        substituteMessage(frame, r);
    return result;
}

QString baseUnitOf(std::uint8_t FUNC_INDEX)
{
    if (FUNC_INDEX == kTemperatureIndex)
        return kCelsiusUnit.toString();
    for (const FunctionRow &row : kFunctions)
        if (row.FUNC_INDEX == FUNC_INDEX)
            return QString::fromUtf16(row.BASE_UNIT);
    return QString();
}
