#include "datalog/csv_export.h"

#include "platform/safe_file_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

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

bool isMessageRecord(const SampleRecord &r)
{
    const int d = r.bytes[3];
    return (d > kNegativeOffset ? d - kNegativeOffset : d) == kMessageDecimalCode;
}

// At least two digits, three for a damaged byte: the time field as stored.
char *writeTwoDigits(int v, char *out)
{
    if (v >= 100)
        *out++ = char('0' + v / 100);
    *out++ = char('0' + v / 10 % 10);
    *out++ = char('0' + v % 10);
    return out;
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

    char digits[8];
    int len = 0;
    for (int v = r.bytes[4] * 100 + r.bytes[5]; v > 0 || len == 0; v /= 10)
        digits[len++] = char('0' + v % 10);
    if (negative)
        *out++ = '-';
    if (exponent >= 0) {
        for (int i = len - 1; i >= 0; --i)
            *out++ = digits[i];
        if (len > 1 || digits[0] != '0')
            out = static_cast<char *>(std::memset(out, '0', std::size_t(exponent))) + exponent;
        return out;
    }
    const int places = -exponent;
    for (int i = std::max(len, places + 1) - 1; i >= 0; --i) {
        *out++ = i < len ? digits[i] : '0';
        if (i == places)
            *out++ = '.';
    }
    return out;
}

// The unit field of every function code, quoted and encoded once as csvRow does it.
const std::array<QByteArray, 256> &unitFields()
{
    static const std::array<QByteArray, 256> fields = [] {
        std::array<QByteArray, 256> f;
        for (std::size_t code = 0; code < f.size(); ++code) {
            SampleRecord r;
            r.bytes[7] = std::uint8_t(code);
            f[code] = csvRow({csvUnitText(r)}).chopped(2);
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
    // A sample with no date has an empty field, whose view may hold no pointer at all.
    out = std::copy(dateField.begin(), dateField.end(), out);
    *out++ = ',';
    out = writeTwoDigits(record.bytes[0], out);
    *out++ = ':';
    out = writeTwoDigits(record.bytes[1], out);
    *out++ = ':';
    out = writeTwoDigits(record.bytes[2], out);
    *out++ = ',';
    out = writeValueField(record, out);
    *out++ = ',';
    const QByteArray &unit = unitFields()[record.bytes[7]];
    std::memcpy(out, unit.constData(), std::size_t(unit.size()));
    out += unit.size();
    *out++ = ',';
    // A number on the display is digits, sign and point: nothing in it is quoted or encoded. Only a
    // message goes through the field writer.
    if (isMessageRecord(record)) {
        char display[kMaxLineBytes];
        out = writeCsvField(QByteArrayView(display, writeRecordValue(record, display) - display), out);
    } else {
        out = writeRecordValue(record, out);
    }
    *out++ = ',';
    out = std::copy(offsetField.begin(), offsetField.end(), out);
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

Outcome writeCsvLog(const SampleBuffer &buffer, SafeFileWriter &out, qint64 *skipped, ExportProgress &progress)
{
    if (skipped)
        *skipped = 0;
    if (const Outcome header = fileWriteOutcome(out.write(csvHeaderLine())); !header.ok)
        return header;
    QByteArray chunk(qsizetype(kBlockRecords) * kMaxCsvLineBytes, Qt::Uninitialized);
    // The date and offset change once a day at most: their texts are made when they do, not for every line.
    const SampleDateEntry *day = nullptr;
    QByteArray dateField;
    QByteArray offsetField;
    return forEachExportedBlock(
        buffer, progress,
        [&](qint64 first, const SampleRecord *records, int count) {
            char *end = chunk.data();
            for (int i = 0; i < count; ++i) {
                if (const SampleDateEntry *e = buffer.dates.entryOf(first + i); e != day) {
                    day = e;
                    dateField = csvDateField(e ? e->date : QDate());
                    offsetField = csvUtcOffsetText(e ? e->utcOffset : std::nullopt).toLatin1();
                }
                end = writeCsvSampleLine(records[i], dateField, offsetField, end);
            }
            return fileWriteOutcome(out.write(chunk.constData(), end - chunk.constData()));
        },
        [&](qint64, qint64 count) {
            if (skipped)
                *skipped += count;
            // The same six fields, so that a reader by column keeps its place.
            return fileWriteOutcome(out.write(csvRow({{}, {}, {}, {}, skippedRecordsText(count), {}})));
        });
}

OutcomeOf<QString> exportCsvLog(const SampleBuffer &buffer, const QString &target, const QString &programDir,
                                qint64 *skipped, ExportProgress &progress)
{
    qint64 left = 0;
    OutcomeOf<QString> result = writeExport(target, programDir, kCsvExport, [&](SafeFileWriter &file) {
        return writeCsvLog(buffer, file, &left, progress);
    });
    if (skipped)
        *skipped = result.ok ? left : 0;
    return result;
}

}  // namespace vantrel
