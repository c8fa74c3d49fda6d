/*
 * Packs a meter reading and its time of day into an eight-byte record and unpacks it again. Bytes
 * 0 to 2 hold hour, minute and second, byte 3 the decimal code with the sign folded in, bytes 4
 * and 5 the count or a message index, byte 6 the prefix and byte 7 the function. The validity
 * check accepts just the ranges that the packing is laid out for, so both have to change together
 * with the unpacking.
 */
#include "datalog/sample_record.h"

#include <algorithm>
#include <cmath>

#include "datalog/sample_text.h"
#include "meter/decode_reading.h"
#include "meter/msg_table.h"
#include "meter/reading.h"
#include "meter/unit_prefixes.h"
#include "platform/clock.h"

namespace vantrel {

namespace {

struct DecimalCode {
    int divisor;
    std::uint8_t code;
};
constexpr std::array<DecimalCode, 4> kDecimalCodes{{{1, 1}, {10, 2}, {100, 3}, {1000, 4}}};

std::uint8_t decimalCode(int divisor)
{
    for (const auto &entry : kDecimalCodes)
        if (entry.divisor == divisor)
            return entry.code;
    // A divisor that is not in the table is stored as 1, so the count reads back undivided.
    return 1;
}

// The prefix' place in kUnitPrefixes; 0 (none) for a factor that is no prefix's.
std::uint8_t prefixCode(double factor)
{
    // The comparison is exact, so a factor that differs from the table's value by rounding gets 0
    // too.
    for (std::size_t i = 1; i < kUnitPrefixes.size(); ++i)
        if (kUnitPrefixes[i].factor == factor)
            return static_cast<std::uint8_t>(i);
    return 0;
}

// NaN or a count out of range must not turn into an undefined conversion.
int wholeCount(double count)
{
    if (!std::isfinite(count))
        return 0;
    // The cap of 9999 keeps both halves of the split count within 99, as isValidRecord demands.
    return static_cast<int>(std::lround(std::clamp(count, 0.0, 9999.0)));
}

}  // namespace

bool isValidRecord(const SampleRecord &r)
{
    const auto &b = r.bytes;
    if (b[0] > 23 || b[1] > 59 || b[2] > 59)
        return false;
    // Takes the sign off first, so one range check serves both signs. A record of zeros has code 0
    // and is refused, which tells a hole from a sample.
    const int code = b[3] > kNegativeOffset ? b[3] - kNegativeOffset : b[3];
    if (code < 1 || code > kMessageDecimalCode || (b[3] > kMessageDecimalCode && b[3] <= kNegativeOffset))
        return false;
    const bool countOk = code == kMessageDecimalCode ? b[4] == 0 && b[5] < kMsgTableSize : b[4] <= 99 && b[5] <= 99;
    return countOk && b[6] <= 5 && b[7] <= kFahrenheitCode;
}

int recordSecondsOfDay(const SampleRecord &record)
{
    return record.bytes[0] * 3600 + record.bytes[1] * 60 + record.bytes[2];
}

SampleRecord makeSampleRecord(int stampSecondsOfDay, const Reading &reading)
{
    const int stamp = wrapToDay(stampSecondsOfDay);
    SampleRecord r;
    r.bytes[0] = static_cast<std::uint8_t>(stamp / 3600);
    r.bytes[1] = static_cast<std::uint8_t>(stamp / 60 % 60);
    r.bytes[2] = static_cast<std::uint8_t>(stamp % 60);

    std::uint8_t code = reading.MSG_FLAG ? kMessageDecimalCode : decimalCode(reading.DP_DIVISOR);
    if (!reading.POSITIVE)
        code += kNegativeOffset;
    r.bytes[3] = code;

    if (reading.MSG_FLAG) {
        r.bytes[4] = 0;
        r.bytes[5] = static_cast<std::uint8_t>(std::clamp<int>(reading.MSG_INDEX, 0, 255));
    } else {
        const int count = wholeCount(reading.COUNT_VALUE);
        // A count of 1234 becomes 12 and 34, and readingOfRecord rebuilds it as 12 * 100 + 34.
        r.bytes[4] = static_cast<std::uint8_t>(count / 100);
        r.bytes[5] = static_cast<std::uint8_t>(count % 100);
    }

    r.bytes[6] = prefixCode(reading.PREFIX_FACTOR);
    // Fahrenheit shares its function index with other temperatures, so it needs a code of its own
    // to survive the round trip.
    const bool fahrenheit = reading.FUNC_INDEX == FuncIndex::Temperature && reading.UNIT_TEXT == kFahrenheitUnit;
    r.bytes[7] = fahrenheit ? kFahrenheitCode : static_cast<std::uint8_t>(reading.FUNC_INDEX);
    return r;
}

Reading readingOfRecord(const SampleRecord &r)
{
    const auto &b = r.bytes;
    Reading reading;
    const bool fahrenheit = b[7] == kFahrenheitCode;
    reading.FUNC_INDEX = fahrenheit ? FuncIndex::Temperature : static_cast<FuncIndex>(b[7]);
    reading.BASE_UNIT = fahrenheit ? kFahrenheitUnit.toString() : baseUnitOf(reading.FUNC_INDEX);
    reading.UNIT_TEXT = RECORD_UNIT_TEXT(r);
    reading.PREFIX_FACTOR = b[6] < kUnitPrefixes.size() ? kUnitPrefixes[b[6]].factor : 1.0;
    reading.POSITIVE = b[3] <= kNegativeOffset;
    const int code = reading.POSITIVE ? b[3] : b[3] - kNegativeOffset;
    // For a message, byte 5 is a table index and no count, so decoding ends before the divisor and
    // count are read.
    if (code == kMessageDecimalCode) {
        reading.MSG_FLAG = true;
        reading.MSG_INDEX = std::int16_t(std::min<int>(b[5], kMsgTableSize - 1));
        reading.MSG_TEXT = MSG_TABLE()[std::size_t(reading.MSG_INDEX)];
        substituteMessageValue(reading);
        return reading;
    }
    for (const auto &entry : kDecimalCodes)
        if (entry.code == code)
            reading.DP_DIVISOR = std::int16_t(entry.divisor);
    reading.COUNT_VALUE = b[4] * 100 + b[5];
    return reading;
}

}  // namespace vantrel
