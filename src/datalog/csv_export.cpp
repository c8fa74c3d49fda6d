#include "datalog/csv_export.h"

#include "platform/safe_file_writer.h"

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

}  // namespace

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

QByteArray csvSampleLine(const SampleRecord &record, QDate date)
{
    return csvRow({date.isValid() ? date.toString(Qt::ISODate) : QString(), timeField(record), csvValueText(record),
                   csvUnitText(record), RECORD_VALUE_TEXT(record)});
}

Outcome writeCsvLog(const SampleBuffer &buffer, SafeFileWriter &out, qint64 *skipped)
{
    if (skipped)
        *skipped = 0;
    if (const Outcome header = fileWriteOutcome(out.write(csvHeaderLine())); !header.ok)
        return header;
    QByteArray chunk;
    return forEachLoggedBlock(
        buffer,
        [&](qint64 first, const SampleRecord *records, int count) {
            chunk.clear();
            for (int i = 0; i < count; ++i)
                chunk += csvSampleLine(records[i], buffer.dates.dateOf(first + i));
            return fileWriteOutcome(out.write(chunk));
        },
        [&](qint64, qint64 count) {
            if (skipped)
                *skipped += count;
            // The same five fields, so that a reader by column keeps its place.
            return fileWriteOutcome(out.write(csvRow({{}, {}, {}, {}, skippedRecordsText(count)})));
        });
}

OutcomeOf<QString> exportCsvLog(const SampleBuffer &buffer, const QString &target, const QString &programDir,
                                qint64 *skipped)
{
    qint64 left = 0;
    OutcomeOf<QString> result = writeExport(target, programDir, kCsvExport,
                                            [&](SafeFileWriter &file) { return writeCsvLog(buffer, file, &left); });
    if (skipped)
        *skipped = result.ok ? left : 0;
    return result;
}

}  // namespace vantrel
