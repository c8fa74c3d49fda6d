/*
 * Accepts or rejects eight candidate bytes by table. The function code picks one row, whose masks
 * judge the three flag bytes, and rules common to every function then judge how flags and points
 * combine. The caller must hand over eight readable bytes; nothing is kept between calls.
 */
#include "meter/frame_check.h"

#include "meter/meter_frame.h"

#include <array>

namespace vantrel {

namespace {

// One byte's rule: every bit of mustSet set, some bit of anySet set (when not 0), every bit of
// mustClear clear. "Exactly 0x08" is mustSet 0x08 with mustClear 0xF7.
struct ByteRule {
    std::uint8_t mustSet;
    std::uint8_t anySet;
    std::uint8_t mustClear;

    constexpr bool holds(std::uint8_t b) const
    {
        return (b & mustSet) == mustSet && (anySet == 0 || (b & anySet) != 0) && (b & mustClear) == 0;
    }
};

// Bits in neither mask are free: with bitSet(0x02, 0xFC) both 0x02 and 0x03 hold, while 0x06 fails
// on bit 2.
constexpr ByteRule bitSet(std::uint8_t set, std::uint8_t clear)
{
    return {set, 0, clear};
}
constexpr ByteRule clear(std::uint8_t mask)
{
    return {0, 0, mask};
}
constexpr ByteRule exactly(std::uint8_t value)
{
    return {value, 0, static_cast<std::uint8_t>(~value)};
}

struct CheckRow {
    std::uint8_t firstCode;
    std::uint8_t lastCode;
    ByteRule flags1;      // byte 2
    ByteRule flags2;      // byte 3
    bool maxMustBeClear;  // byte 7 bit 3
    ByteRule flags3;      // byte 8
};

// The ranges cover 0 to 25 without gap or overlap, so a code meets one row at most. Codes 10 to 12
// use anySet: 0x80 and 0x20 each hold there, 0x00 does not.
constexpr std::array<CheckRow, 15> kCheckRows{{
    {0, 0, bitSet(0x02, 0xFC), clear(0xFC), false, clear(0xC4)},
    {1, 1, bitSet(0x02, 0xFC), clear(0xFC), false, bitSet(0x04, 0xC0)},
    {2, 4, bitSet(0x04, 0xFA), clear(0x7C), false, clear(0xC4)},
    {5, 7, bitSet(0x04, 0xFA), clear(0x7C), false, bitSet(0x04, 0xC0)},
    {8, 8, bitSet(0x40, 0x80), clear(0xFC), false, clear(0xC4)},
    {9, 9, exactly(0x08), clear(0x3C), false, clear(0xC4)},
    {10, 12, {0, 0xF0, 0x0F}, clear(0xFC), false, clear(0xC4)},
    {13, 15, exactly(0x00), bitSet(0x08, 0xF4), false, clear(0xC4)},
    {16, 18, clear(0xFE), bitSet(0x10, 0x2C), false, clear(0xC4)},
    {19, 19, exactly(0x02), exactly(0x00), true, bitSet(0x40, 0x84)},
    {20, 20, exactly(0x00), exactly(0x00), true, bitSet(0x80, 0x44)},
    {21, 21, exactly(0x00), exactly(0x04), true, clear(0xC4)},
    {22, 22, clear(0xFD), exactly(0x00), true, clear(0xC4)},
    {23, 23, exactly(0x00), exactly(0x20), true, clear(0xC4)},
    {24, 25, exactly(0x00), exactly(0x00), true, clear(0xC4)},
}};

constexpr std::uint8_t kPoint = 0x08;

bool commonRulesHold(const std::uint8_t *b)
{
    const std::uint8_t flags2 = b[2];
    const bool max = b[6] & kPoint;
    if ((flags2 & (kFlags2Min | kFlags2Rel)) == (kFlags2Min | kFlags2Rel))
        return false;
    // MIN with REL is already refused, so this adds that REL excludes MAX; MIN with MAX passes.
    if ((flags2 & (kFlags2Min | kFlags2Rel)) == kFlags2Rel && max)
        return false;
    const int points = ((b[3] & kPoint) != 0) + ((b[4] & kPoint) != 0) + ((b[5] & kPoint) != 0);
    if (points > 1)
        return false;
    // Code 24 followed by seven zero bytes keeps the other rules and fails here.
    return (b[7] & kFlags3AlwaysSet) != 0;
}

}  // namespace

bool CHECK_FRAME(const std::uint8_t *b)
{
    for (const CheckRow &row : kCheckRows) {
        if (b[0] < row.firstCode || b[0] > row.lastCode)
            continue;
        // Byte 7 counted from 1 is b[6], the leftmost digit, whose bit 3 means MAX instead of a
        // point.
        const bool max = b[6] & kPoint;
        return row.flags1.holds(b[1]) && row.flags2.holds(b[2]) && !(row.maxMustBeClear && max)
               && row.flags3.holds(b[7]) && commonRulesHold(b);
    }
    return false;  // function codes 26..255
}

}  // namespace vantrel
