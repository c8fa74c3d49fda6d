#include "datalog/csv_export.h"

#include "platform/safe_file_writer.h"
#include "platform/write_behind.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "datalog/block_source.h"
#include "datalog/sample_text.h"
#include "meter/decode_reading.h"
#include "meter/reading.h"
#include "meter/unit_prefixes.h"

namespace vantrel {

namespace {

bool needsQuotes(const QString &field)
{
    if (field.isEmpty())
        return false;
    if (field.front() == QLatin1Char(' ') || field.back() == QLatin1Char(' '))
        return true;
    for (const QChar c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

QString timeField(const SampleRecord &r)
{
    // Bytes from a damaged file are written as stored, like the page shows them.
    return QStringLiteral("%1:%2:%3")
        .arg(r.bytes[0], 2, 10, QLatin1Char('0'))
        .arg(r.bytes[1], 2, 10, QLatin1Char('0'))
        .arg(r.bytes[2], 2, 10, QLatin1Char('0'));
}

// csvValueText in bytes: the same digits, zeros and point, with no QString made for them.
char *writeValueField(const SampleRecord &r, char *out)
{
    int d = r.bytes[3];
    const bool negative = d > kNegativeOffset;
    if (negative)
        d -= kNegativeOffset;
    if (d == kMessageDecimalCode)
        return out;
    const int decimals = decimalPlaces(d);
    const std::uint8_t prefix = r.bytes[6];
    const int exponent = (prefix < kUnitPrefixes.size() ? kUnitPrefixes[prefix].exponent : 0) - decimals;

    // The copies below are of a fixed size, past the bytes they bring: the line has room for
    // kMaxCsvLineBytes, far more than any line takes, and what follows writes over the rest. A call to
    // the library's copy for a few bytes costs more than the bytes, and this runs for every line.
    char digits[16];
    const int len = int(writeRecordCount(r, digits) - digits);
    if (negative)
        *out++ = '-';
    if (exponent >= 0) {
        std::memcpy(out, digits, 8);
        out += len;
        if (len > 1 || digits[0] != '0') {
            std::memset(out, '0', 8);
            out += exponent;
        }
        return out;
    }
    const int places = -exponent;
    if (len <= places) {
        std::memset(out, '0', 16);
        out[1] = '.';
        out += 2 + places - len;
        std::memcpy(out, digits, 8);
        return out + len;
    }
    std::memcpy(out, digits, 8);
    out += len - places;
    *out++ = '.';
    std::memcpy(out, digits + len - places, 8);
    return out + places;
}

// A field of a few bytes, copied in a copy of fixed size when it has its usual length.
template <qsizetype Usual> char *copyField(QByteArrayView field, char *out)
{
    if (field.size() == Usual) {
        std::memcpy(out, field.data(), Usual);
        return out + Usual;
    }
    // A sample with no date has an empty field, whose view may hold no pointer at all.
    return std::copy(field.begin(), field.end(), out);
}

// The unit field of every function code, quoted and encoded once as csvRow does it. It is made at
// its first use: the unit texts it is made from are themselves made as the program starts.
struct UnitField {
    std::array<char, 16> text{};
    std::size_t length = 0;
};
const std::array<UnitField, 256> &unitFields()
{
    static const std::array<UnitField, 256> fields = [] {
        std::array<UnitField, 256> f;
        for (std::size_t code = 0; code < f.size(); ++code) {
            SampleRecord r;
            r.bytes[7] = std::uint8_t(code);
            const QByteArray field = csvRow({csvUnitText(r)}).chopped(2);
            f[code].length = std::min(std::size_t(field.size()), f[code].text.size());
            std::memcpy(f[code].text.data(), field.constData(), f[code].length);
        }
        return f;
    }();
    return fields;
}

}  // namespace

char *writeCsvField(QByteArrayView latin1, char *out)
{
    bool quote = !latin1.isEmpty() && (latin1.front() == ' ' || latin1.back() == ' ');
    for (qsizetype i = 0; i < latin1.size() && !quote; ++i) {
        const char c = latin1[i];
        quote = c == ',' || c == '"' || c == '\r' || c == '\n';
    }
    if (quote)
        *out++ = '"';
    for (const char c : latin1) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            if (quote && c == '"')
                *out++ = '"';
            *out++ = c;
        }
    }
    if (quote)
        *out++ = '"';
    return out;
}

char *writeCsvSampleLine(const SampleRecord &record, QByteArrayView dateField, QByteArrayView offsetField, char *out)
{
    out = copyField<10>(dateField, out);  // 2026-12-18
    *out++ = ',';
    out = writeTwoDigits(record.bytes[0], out);
    *out++ = ':';
    out = writeTwoDigits(record.bytes[1], out);
    *out++ = ':';
    out = writeTwoDigits(record.bytes[2], out);
    *out++ = ',';
    out = writeValueField(record, out);
    *out++ = ',';
    const UnitField &unit = unitFields()[record.bytes[7]];
    // As the value's digits: the whole padded text is copied, the line's room takes it.
    std::memcpy(out, unit.text.data(), unit.text.size());
    out += unit.length;
    *out++ = ',';
    // A number on the display is digits, sign and point: nothing in it is quoted or encoded. Only a
    // message goes through the field writer.
    if (holdsMessage(record)) {
        char display[kMaxLineBytes];
        out = writeCsvField(QByteArrayView(display, writeRecordValue(record, display) - display), out);
    } else {
        out = writeRecordValue(record, out);
    }
    *out++ = ',';
    out = copyField<6>(offsetField, out);  // +01:00
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

QByteArray csvDateField(QDate date)
{
    return date.isValid() ? date.toString(Qt::ISODate).toLatin1() : QByteArray();
}

QByteArray csvRow(const QStringList &fields)
{
    QString row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            row += QLatin1Char(',');
        const QString &f = fields[i];
        if (needsQuotes(f)) {
            QString quoted = f;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            row += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            row += f;
        }
    }
    row += QStringLiteral("\r\n");
    return row.toUtf8();
}

QByteArray csvHeaderLine()
{
    return QByteArray(kCsvHeader) + "\r\n";
}

QString csvValueText(const SampleRecord &r)
{
    int d = r.bytes[3];
    const bool negative = d > kNegativeOffset;
    if (negative)
        d -= kNegativeOffset;
    if (d == kMessageDecimalCode)
        return QString();
    const int decimals = decimalPlaces(d);
    const std::uint8_t prefix = r.bytes[6];
    const int exponent = (prefix < kUnitPrefixes.size() ? kUnitPrefixes[prefix].exponent : 0) - decimals;

    QString digits = QString::number(r.bytes[4] * 100 + r.bytes[5]);
    if (exponent >= 0) {
        if (digits != QLatin1String("0"))
            digits += QString(exponent, QLatin1Char('0'));
    } else {
        // Every digit of the display is kept, trailing zeros too: they say what the meter resolved.
        const int places = -exponent;
        if (digits.size() <= places)
            digits.prepend(QString(places + 1 - digits.size(), QLatin1Char('0')));
        digits.insert(digits.size() - places, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString csvUnitText(const SampleRecord &r)
{
    const std::uint8_t function = r.bytes[7];
    if (function == kFahrenheitCode)
        return kFahrenheitUnit.toString();
    // Below °F the record's code is the FUNC_INDEX it was logged with.
    const auto logged = static_cast<FuncIndex>(function);
    if (!isMeasuredFunction(logged))
        return QString();
    return baseUnitOf(logged);
}

QString csvUtcOffsetText(std::optional<int> utcOffset)
{
    if (!utcOffset)
        return QString();
    const int minutes = std::abs(*utcOffset) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(QChar(*utcOffset < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray csvSampleLine(const SampleRecord &record, QDate date, std::optional<int> utcOffset)
{
    char line[kMaxCsvLineBytes];
    const QByteArray offset = csvUtcOffsetText(utcOffset).toLatin1();
    return QByteArray(line, writeCsvSampleLine(record, csvDateField(date), offset, line) - line);
}

QByteArray csvFieldsLine(const SampleRecord &record, QDate date, std::optional<int> utcOffset)
{
    return csvRow({date.isValid() ? date.toString(Qt::ISODate) : QString(), timeField(record), csvValueText(record),
                   csvUnitText(record), RECORD_VALUE_TEXT(record), csvUtcOffsetText(utcOffset)});
}

Outcome writeCsvLog(const SampleBuffer &buffer, SafeFileWriter &file, ExportCount *count, ExportProgress &progress)
{
    ExportCount unasked;
    ExportCount &handed = count ? *count : unasked;
    handed = {};
    WriteBehind out(file, [&] { return exportWaiting(progress); });
    if (const Outcome header = fileWriteOutcome(out.write(csvHeaderLine())); !header.ok)
        return header;
    // The date and offset change once a day at most: their texts are made when they do, not for every
    // line, and the next sample at which they change is looked up with them.
    qint64 dayFrom = 0;
    qint64 dayUntil = -1;  // samples dayFrom to dayUntil - 1 take the two fields
    QByteArray dateField;
    QByteArray offsetField;
    const Outcome lines = forEachExportedBlock(
        buffer, progress,
        [&](qint64 first, const SampleRecord *records, int count) {
            handed.records = first + count;
            const OutcomeOf<char *> room = out.room(qint64(count) * kMaxCsvLineBytes);
            if (!room.ok)
                return fileWriteOutcome(room);
            char *end = room.value;
            for (int i = 0; i < count; ++i) {
                if (const qint64 n = first + i; n < dayFrom || n >= dayUntil) {
                    const SampleDateEntry *e = buffer.dates.entryOf(n);
                    const std::vector<SampleDateEntry> &all = buffer.dates.entries();
                    const std::size_t next = e ? std::size_t(e - all.data()) + 1 : 0;
                    dayFrom = e ? e->sample : std::numeric_limits<qint64>::min();
                    dayUntil = next < all.size() ? all[next].sample : std::numeric_limits<qint64>::max();
                    dateField = csvDateField(e ? e->date : QDate());
                    offsetField = csvUtcOffsetText(e ? e->utcOffset : std::nullopt).toLatin1();
                }
                end = writeCsvSampleLine(records[i], dateField, offsetField, end);
            }
            out.filled(end);
            return Outcome::success();
        },
        [&](qint64 first, qint64 count) {
            handed.records = first + count;
            handed.skipped += count;
            // The same six fields, so that a reader by column keeps its place.
            return fileWriteOutcome(out.write(csvRow({{}, {}, {}, {}, skippedRecordsText(count), {}})));
        });
    return lines.ok ? fileWriteOutcome(out.finish()) : lines;
}

OutcomeOf<QString> exportCsvLog(const SampleBuffer &buffer, const QString &target, const QString &programDir,
                                ExportCount *count, ExportProgress &progress)
{
    ExportCount handed;
    OutcomeOf<QString> result = writeExport(target, programDir, kCsvExport, [&](SafeFileWriter &file) {
        return writeCsvLog(buffer, file, &handed, progress);
    });
    if (count)
        *count = result.ok ? handed : ExportCount{};
    return result;
}

}  // namespace vantrel
