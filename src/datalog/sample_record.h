#pragma once
// One logged sample as it is stored in the sample buffer and BUFFER.SWP: 8 bytes, no date.
#include <array>
#include <cstdint>

namespace vantrel {

struct Reading;

inline constexpr int kRecordBytes = 8;

// Byte 3 of a record that holds a message instead of a count.
inline constexpr std::uint8_t kMessageDecimalCode = 5;
// Added to byte 3 when the reading is negative.
inline constexpr std::uint8_t kNegativeOffset = 10;
// Byte 7 of a temperature shown in °F: stored apart from °C, which keeps the meter's function index.
inline constexpr std::uint8_t kFahrenheitCode = 15;

// The digits after the point of a count stored with this decimal code (negative offset removed): codes
// 2..4 put the point before the last 1..3 digits; any other code leaves the digits whole, as the page
// shows them.
constexpr int decimalPlaces(int decimalCode)
{
    return (decimalCode >= 2 && decimalCode <= 4) ? decimalCode - 1 : 0;
}

struct SampleRecord {
    // 0 hour (0..23), 1 minute, 2 second, 3 decimal code (1..5, +10 when negative),
    // 4 count div 100, 5 count mod 100 or the message index, 6 prefix code (its place in kUnitPrefixes),
    // 7 function code.
    std::array<std::uint8_t, kRecordBytes> bytes{};

    friend bool operator==(const SampleRecord &, const SampleRecord &) = default;
};
static_assert(sizeof(SampleRecord) == kRecordBytes, "records are stored back to back");

// True when the record holds a message (" OF ", "OPEn") in place of a count.
constexpr bool holdsMessage(const SampleRecord &record)
{
    const int code = record.bytes[3];
    return (code > kNegativeOffset ? code - kNegativeOffset : code) == kMessageDecimalCode;
}

// True when STORE_SAMPLE could have written these bytes: a time of day to 23:59:59, a decimal code of
// 1..5 or 11..15, a count of 0..9999 in its two bytes or a message of MSG_TABLE, a prefix code of 0..5
// and a function code of 0..15. Anything else (a hole of zeros, bytes written over the file from
// outside) is no sample, whatever a decoder would make of it.
bool isValidRecord(const SampleRecord &record);

// The record of a sample stamped `stampSecondsOfDay` (taken modulo one day) holding `reading`.
// A divisor other than 1, 10, 100, 1000 is stored as 1; a count outside 0..9999 is clamped into it.
SampleRecord makeSampleRecord(int stampSecondsOfDay, const Reading &reading);
// The stamp a record holds, in seconds of day.
int recordSecondsOfDay(const SampleRecord &record);

// The reading a valid record was made from, as far as the record keeps it: the function and the unit,
// the digits, the point, the sign, the prefix, or the message with the value it stands for. What a record
// does not keep (relative mode, the LCD's annunciators) is left at its defaults, so a message of relative
// mode stands for its value without it.
Reading readingOfRecord(const SampleRecord &record);

}  // namespace vantrel
