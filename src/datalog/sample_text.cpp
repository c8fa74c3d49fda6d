#include "datalog/sample_text.h"

#include <array>
#include <cstring>

#include "meter/decode_reading.h"
#include "meter/msg_table.h"
#include "meter/reading.h"
#include "meter/unit_prefixes.h"
#include "platform/clock.h"

namespace vantrel {

namespace {

struct UnitEntry {
    std::array<char, 8> text{};
    int length = 0;
};
// A record's unit by its function code, the FUNC_INDEX it was logged with or kFahrenheitCode, in
// Latin-1: the display's own spelling, made once, as the decoders run for every line of a page or an
// export. It is made from constant tables only, so it is ready before anything can read it.
const std::array<UnitEntry, kFahrenheitCode + 1> kRecordUnits = [] {
    std::array<UnitEntry, kFahrenheitCode + 1> u;
    for (std::size_t code = 0; code < u.size(); ++code) {
        const QStringView text =
            code == kFahrenheitCode ? kFahrenheitUnit : displayUnitOf(static_cast<FuncIndex>(code));
        for (const QChar c : text)
            u[code].text[std::size_t(u[code].length++)] = char(c.unicode());
    }
    return u;
}();

// "00" to "99" back to back: two digits are copied, not divided out, for every number of every line.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int v = 0; v < 100; ++v) {
        pairs[std::size_t(2 * v)] = char('0' + v / 10);
        pairs[std::size_t(2 * v + 1)] = char('0' + v % 10);
    }
    return pairs;
}();

char *writeDigitPair(int v, char *out)
{
    std::memcpy(out, &kDigitPairs[std::size_t(2 * v)], 2);
    return out + 2;
}

// One to four digits, each length a copy of its own fixed size: a call to the library's copy for so few
// bytes costs more than the bytes, and this runs for every line.
char *writeDigits(const char *digits, int count, char *out)
{
    switch (count) {
    case 4:
        std::memcpy(out, digits, 4);
        break;
    case 3:
        std::memcpy(out, digits, 3);
        break;
    case 2:
        std::memcpy(out, digits, 2);
        break;
    default:
        *out = *digits;
        break;
    }
    return out + count;
}

// MSG_TABLE as Latin-1 bytes, made once: the decoders run for every line of a page or an export.
const std::array<QByteArray, kMsgTableSize> &messageBytes()
{
    static const std::array<QByteArray, kMsgTableSize> bytes = [] {
        std::array<QByteArray, kMsgTableSize> b;
        for (int i = 0; i < kMsgTableSize; ++i)
            b[static_cast<std::size_t>(i)] = msgTableEntry(i).toLatin1();
        return b;
    }();
    return bytes;
}

// A number of up to five digits without leading zeros, "0" for none.
char *writeWholeNumber(int v, char *out)
{
    const int len = v >= 10000 ? 5 : v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
    for (int i = len - 1; i >= 0; --i, v /= 10)
        out[i] = char('0' + v % 10);
    return out + len;
}

char *writeRecordTime(const SampleRecord &r, char *out)
{
    int h = r.bytes[0];
    const char *suffix = "AM";
    if (h == 12) {
        suffix = "PM";
    } else if (h == 0) {
        h = 12;
    } else if (h > 23) {
        suffix = nullptr;  // no time of day: show what is stored
    } else if (h > 12) {
        h -= 12;
        suffix = "PM";
    }
    out = writeTwoDigits(h, out);
    *out++ = ':';
    out = writeTwoDigits(r.bytes[1], out);
    *out++ = ':';
    out = writeTwoDigits(r.bytes[2], out);
    if (suffix) {
        *out++ = ' ';
        *out++ = suffix[0];
        *out++ = suffix[1];
    }
    return out;
}

char *writeRecordUnit(const SampleRecord &r, char *out)
{
    // The prefix code is the prefix' place in kUnitPrefixes; codes past the end add nothing.
    const std::uint8_t prefix = r.bytes[6];
    if (prefix < kUnitPrefixes.size() && kUnitPrefixes[prefix].letter)
        *out++ = char(kUnitPrefixes[prefix].letter);
    // Codes past the end have no unit.
    const std::uint8_t function = r.bytes[7];
    if (function < kRecordUnits.size()) {
        const UnitEntry &unit = kRecordUnits[function];
        std::memcpy(out, unit.text.data(), static_cast<std::size_t>(unit.length));
        out += unit.length;
    }
    return out;
}

char *writeBlanks(int count, char *out)
{
    std::memset(out, ' ', static_cast<std::size_t>(count));
    return out + count;
}

template <char *(*Write)(const SampleRecord &, char *)> QString textOf(const SampleRecord &r)
{
    char buf[kMaxLineBytes];
    return QString::fromLatin1(buf, Write(r, buf) - buf);
}

char *writePageLineBody(const SampleRecord &r, char *out)
{
    out = writeBlanks(4, writeRecordTime(r, out));
    out = writeRecordValue(r, out);
    *out++ = ' ';
    return writeRecordUnit(r, out);
}

char *writeExportLineBody(const SampleRecord &r, char *out)
{
    out = writeBlanks(8, writeRecordTime(r, out));
    return writeRecordUnit(r, writeRecordValue(r, out));
}

char *writeLineEnd(char *out)
{
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

}  // namespace

char *writeTwoDigits(int v, char *out)
{
    if (v < 100)
        return writeDigitPair(v, out);
    *out++ = char('0' + v / 100);
    return writeDigitPair(v % 100, out);
}

char *writeRecordCount(const SampleRecord &r, char *out)
{
    if (r.bytes[4] >= 100 || r.bytes[5] >= 100)
        return writeWholeNumber(r.bytes[4] * 100 + r.bytes[5], out);
    char digits[4];
    writeDigitPair(r.bytes[5], writeDigitPair(r.bytes[4], digits));
    int lead = 0;
    while (lead < 3 && digits[lead] == '0')
        ++lead;
    return writeDigits(digits + lead, 4 - lead, out);
}

char *writeRecordValue(const SampleRecord &r, char *out)
{
    int d = r.bytes[3];
    const int n = r.bytes[4] * 100 + r.bytes[5];
    if (d > kNegativeOffset) {
        d -= kNegativeOffset;
        *out++ = '-';
    }
    if (d == kMessageDecimalCode) {
        if (n < kMsgTableSize) {
            const QByteArray &msg = messageBytes()[static_cast<std::size_t>(n)];
            std::memcpy(out, msg.constData(), static_cast<std::size_t>(msg.size()));
            out += msg.size();
        }
        return out;
    }

    // The display's four digits (five for a damaged count, at most 25,755) with the point before the
    // last `decimals` of them, leading zeros dropped but one before the point: the whole part without
    // its zeros, then the fraction with all of its own.
    const int decimals = decimalPlaces(d);
    if (r.bytes[4] < 100 && r.bytes[5] < 100) {
        // The record holds the four digits as two pairs: they are copied, and the zeros in front skipped.
        char digits[4];
        writeDigitPair(r.bytes[5], writeDigitPair(r.bytes[4], digits));
        const int whole = 4 - decimals;
        int lead = 0;
        while (lead < whole - 1 && digits[lead] == '0')
            ++lead;
        out = writeDigits(digits + lead, whole - lead, out);
        if (decimals) {
            *out++ = '.';
            out = writeDigits(digits + whole, decimals, out);
        }
        return out;
    }
    static constexpr int kPowers[] = {1, 10, 100, 1000};
    out = writeWholeNumber(n / kPowers[decimals], out);
    if (decimals) {
        *out++ = '.';
        int fraction = n % kPowers[decimals];
        for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
            out[i] = char('0' + fraction % 10);
        out += decimals;
    }
    return out;
}

QString clockText(int secondsOfDay)
{
    const int s = wrapToDay(secondsOfDay);
    const int hour24 = s / 3600;
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour12)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'))
        .arg(hour24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString RECORD_TIME_TEXT(const SampleRecord &record)
{
    return textOf<writeRecordTime>(record);
}
QString RECORD_VALUE_TEXT(const SampleRecord &record)
{
    return textOf<writeRecordValue>(record);
}
QString RECORD_UNIT_TEXT(const SampleRecord &record)
{
    return textOf<writeRecordUnit>(record);
}

QString liveLine(const QString &clock, const Reading &reading, const QString &digitText)
{
    QString line = clock + QStringLiteral("    ");
    if (!reading.POSITIVE)
        line += QLatin1Char('-');
    line += reading.MSG_FLAG ? reading.MSG_TEXT : digitText;
    line += QLatin1Char(' ');
    line += reading.UNIT_TEXT;
    return line;
}

char *writePageLine(const SampleRecord &record, char *out)
{
    return writeLineEnd(writePageLineBody(record, out));
}
char *writeExportLine(const SampleRecord &record, char *out)
{
    return writeLineEnd(writeExportLineBody(record, out));
}

}  // namespace vantrel
