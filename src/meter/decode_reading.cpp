#include "meter/decode_reading.h"

#include "meter/segments.h"
#include "meter/unit_prefixes.h"

#include <array>
#include <cmath>

namespace vantrel {

namespace {

// The units as the LCD spells them before any prefix, and the axis' base units.
enum class Unit : std::uint8_t {
    V,
    VAc,
    A,
    AAc,
    OhmLcd,
    Ohm,
    F,
    Hz,
    Percent,
    S,
    Cont,
    Hfe,
    Dbm,
    None,
    Celsius,
    Fahrenheit
};
constexpr std::array<QStringView, 16> kUnitNames{
    u"V", u"V AC", u"A",    u"A AC", u"OHM", u"ohm", u"F",         u"Hz",
    u"%", u"S",    u"CONT", u"hFE",  u"dBm", u"",    kCelsiusUnit, kFahrenheitUnit,
};

// Every unit text a frame can give, spelled out at compile time.
struct UnitSpelling {
    std::array<char16_t, 8> text{};
    qsizetype size = 0;
};
constexpr auto kUnitSpellings = [] {
    std::array<std::array<UnitSpelling, kUnitPrefixes.size()>, kUnitNames.size()> t{};
    for (std::size_t u = 0; u < kUnitNames.size(); ++u) {
        for (std::size_t p = 0; p < kUnitPrefixes.size(); ++p) {
            UnitSpelling &s = t[u][p];
            if (kUnitPrefixes[p].letter)
                s.text[std::size_t(s.size++)] = kUnitPrefixes[p].letter;
            for (qsizetype i = 0; i < kUnitNames[u].size(); ++i)
                s.text[std::size_t(s.size++)] = kUnitNames[u].utf16()[i];
        }
    }
    return t;
}();

// The texts over that static spelling: copying one of them neither allocates nor counts references,
// so a frame costs no allocation and no atomic operation for its units.
const auto kUnitTexts = [] {
    std::array<std::array<QString, kUnitPrefixes.size()>, kUnitNames.size()> t;
    for (std::size_t u = 0; u < kUnitNames.size(); ++u)
        for (std::size_t p = 0; p < kUnitPrefixes.size(); ++p)
            t[u][p] = QString::fromRawData(reinterpret_cast<const QChar *>(kUnitSpellings[u][p].text.data()),
                                           kUnitSpellings[u][p].size);
    return t;
}();

inline const QString &unitText(Unit unit, std::size_t prefix = 0)
{
    return kUnitTexts[std::size_t(unit)][prefix];
}

// A copy and a swap, both inline, where QString's copy assignment is a call into the library.
inline void setText(QString &field, const QString &text)
{
    QString copy(text);
    field.swap(copy);
}

struct FunctionRow {
    FuncIndex FUNC_INDEX;
    Unit UNIT_TEXT;
    Unit BASE_UNIT;
};

// Indexed by the function code; code 25 is temperature, whose unit is read from the display.
using enum FuncIndex;
constexpr std::array<FunctionRow, 25> kFunctions{{
    {DcVolts, Unit::V, Unit::V},
    {AcVolts, Unit::VAc, Unit::VAc},
    {DcAmps, Unit::A, Unit::A},
    {DcAmps, Unit::A, Unit::A},
    {DcAmps, Unit::A, Unit::A},
    {AcAmps, Unit::AAc, Unit::AAc},
    {AcAmps, Unit::AAc, Unit::AAc},
    {AcAmps, Unit::AAc, Unit::AAc},
    {Ohms, Unit::OhmLcd, Unit::Ohm},
    {Capacitance, Unit::F, Unit::F},
    {Frequency, Unit::Hz, Unit::Hz},
    {Frequency, Unit::Hz, Unit::Hz},
    {Frequency, Unit::Hz, Unit::Hz},
    {DutyCycle, Unit::Percent, Unit::Percent},
    {DutyCycle, Unit::Percent, Unit::Percent},
    {DutyCycle, Unit::Percent, Unit::Percent},
    {Conductance, Unit::S, Unit::S},
    {Conductance, Unit::S, Unit::S},
    {Conductance, Unit::S, Unit::S},
    {Diode, Unit::V, Unit::V},
    {Continuity, Unit::Cont, Unit::Ohm},
    {Hfe, Unit::Hfe, Unit::Hfe},
    {Logic, Unit::V, Unit::V},
    {Dbm, Unit::Dbm, Unit::Dbm},
    {NoUnit, Unit::None, Unit::None},
}};

constexpr std::uint8_t kTemperatureCode = 25;
constexpr std::uint8_t kLetterC = 0x87;
constexpr std::uint8_t kLetterF = 0x27;

struct PrefixBit {
    bool inFlags2;  // else FRAME_FLAGS1
    std::uint8_t bit;
};

// The flag of each prefix of kUnitPrefixes after the first, n to M. Tested in this order, the first match
// wins.
constexpr std::array<PrefixBit, 5> kPrefixBits{{
    {true, 0x40},
    {true, 0x80},
    {false, 0x01},
    {false, 0x20},
    {false, 0x10},
}};
static_assert(kPrefixBits.size() + 1 == kUnitPrefixes.size());

// The five prefix bits packed into one key: n and u of FRAME_FLAGS2, m, K and M of FRAME_FLAGS1.
constexpr unsigned prefixKey(std::uint8_t flags1, std::uint8_t flags2)
{
    return unsigned(flags2 >> 6 & 0x3) | unsigned(flags1 & 0x01) << 2 | unsigned(flags1 >> 4 & 0x3) << 3;
}

// For each key, the place in kUnitPrefixes of the first prefix of kPrefixBits whose bit it holds.
constexpr auto kPrefixOfKey = [] {
    std::array<std::uint8_t, 32> table{};
    for (unsigned key = 0; key < table.size(); ++key) {
        for (std::size_t i = 0; i < kPrefixBits.size(); ++i) {
            const PrefixBit &p = kPrefixBits[i];
            const std::uint8_t bit = std::uint8_t(p.bit);
            if (prefixKey(p.inFlags2 ? 0 : bit, p.inFlags2 ? bit : 0) & key) {
                table[key] = std::uint8_t(i + 1);
                break;
            }
        }
    }
    return table;
}();

constexpr double kFullScale = 4000;
constexpr double kTemperatureFullScale = 1000;

// Sets FUNC_INDEX and BASE_UNIT; gives the unit the LCD shows, before its prefix.
Unit decodeFunction(const MeterFrame &frame, Reading &r)
{
    if (frame.FRAME_MODE < kFunctions.size()) {
        const FunctionRow &row = kFunctions[frame.FRAME_MODE];
        r.FUNC_INDEX = row.FUNC_INDEX;
        setText(r.BASE_UNIT, unitText(row.BASE_UNIT));
        return row.UNIT_TEXT;
    }
    if (frame.FRAME_MODE == kTemperatureCode) {
        r.FUNC_INDEX = FuncIndex::Temperature;
        const std::uint8_t letter = frame.FRAME_DIGIT1 & kSegmentMask;
        if (letter != kLetterC && letter != kLetterF)
            return Unit::None;  // neither letter: the axis keeps the unit it had
        const Unit unit = letter == kLetterC ? Unit::Celsius : Unit::Fahrenheit;
        setText(r.BASE_UNIT, unitText(unit));
        return unit;
    }
    r.FUNC_INDEX = FuncIndex::None;
    setText(r.BASE_UNIT, unitText(Unit::None));
    return Unit::None;
}

// Sets PREFIX_FACTOR; gives the prefix' place in kUnitPrefixes.
std::size_t decodePrefix(const MeterFrame &frame, Reading &r)
{
    const std::size_t prefix = kPrefixOfKey[prefixKey(frame.FRAME_FLAGS1, frame.FRAME_FLAGS2)];
    r.PREFIX_FACTOR = kUnitPrefixes[prefix].factor;
    return prefix;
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
    if (r.FUNC_INDEX != FuncIndex::Temperature) {
        r.COUNT_VALUE = 1000 * Get_Digit(frame.FRAME_DIGIT4, flag) + 100 * Get_Digit(frame.FRAME_DIGIT3, flag)
                        + 10 * Get_Digit(frame.FRAME_DIGIT2, flag) + Get_Digit(frame.FRAME_DIGIT1, flag);
        return;
    }
    // The rightmost place holds the unit letter, so the number has one place less.
    r.COUNT_VALUE = 100 * Get_Digit(frame.FRAME_DIGIT4, flag) + 10 * Get_Digit(frame.FRAME_DIGIT3, flag)
                    + Get_Digit(frame.FRAME_DIGIT2, flag);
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

}  // namespace

void substituteMessageValue(Reading &r)
{
    switch (r.MSG_INDEX) {
    case 0:  // " OF ": full scale of the range, or the relative limit in the sign's direction
        if (r.REL_ON)
            r.COUNT_VALUE = r.POSITIVE ? r.REL_POS_LIMIT : r.REL_NEG_LIMIT;
        else
            r.COUNT_VALUE = r.FUNC_INDEX == FuncIndex::Temperature ? kTemperatureFullScale : kFullScale;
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

namespace {

void substituteMessage(const MeterFrame &frame, Reading &r)
{
    r.MSG_TEXT = PACK_MESSAGE(frame, r.MSG_INDEX);
    substituteMessageValue(r);
}

}  // namespace

DecodeResult DECODE_READING(const MeterFrame &frame, Reading &r, RunState &run)
{
    DecodeResult result;
    const Unit unit = decodeFunction(frame, r);
    r.REL_ON = frame.FRAME_FLAGS2 & kFlags2Rel;
    if (!r.REL_ON)
        run.STOPPED = false;
    result.relGuard = run.STOPPED;
    setText(r.UNIT_TEXT, unitText(unit, decodePrefix(frame, r)));
    r.DP_DIVISOR = decimalDivisor(frame);
    decodeDigits(frame, r);
    r.POSITIVE = !(frame.FRAME_FLAGS3 & kFlags3Minus);
    followRelativeReference(r);
    if (r.MSG_FLAG)
        substituteMessage(frame, r);
    return result;
}

QString baseUnitOf(FuncIndex function)
{
    if (function == FuncIndex::Temperature)
        return unitText(Unit::Celsius);
    for (const FunctionRow &row : kFunctions)
        if (row.FUNC_INDEX == function)
            return unitText(row.BASE_UNIT);
    return QString();
}

QStringView displayUnitOf(FuncIndex function)
{
    if (function == FuncIndex::Temperature)
        return kUnitNames[std::size_t(Unit::Celsius)];
    for (const FunctionRow &row : kFunctions)
        if (row.FUNC_INDEX == function)
            return kUnitNames[std::size_t(row.UNIT_TEXT)];
    return {};
}

}  // namespace vantrel
