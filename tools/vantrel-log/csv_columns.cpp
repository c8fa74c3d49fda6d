/*
 * Decides from the first bytes of an output which CSV columns its rows are appended in, and
 * formats rows to match. takeCsvColumns() joins the steps: it asks csvColumnsToAppend(), says the
 * refusal or the notice about the older columns on the console, and returns the choice. The caller
 * keeps that choice and passes it to csvSampleLineIn() with each sample, so the output is examined
 * once and not for every row.
 */
#include "csv_columns.h"
#include "output_start.h"

#include "datalog/csv_export.h"

namespace vantrel {

OutcomeOf<CsvColumns> csvColumnsToAppend(const LineOutput &output)
{
    using Columns = OutcomeOf<CsvColumns>;
    const OutcomeOf<QByteArray> start = output.firstBytes(kOutputStartBytes);
    if (!start.ok)
        return Columns::failure(QStringLiteral("cannot read %1 to see its columns: %2; name a new file, or one "
                                               "vantrel-log may read")
                                    .arg(output.name(), start.message));
    switch (outputStartOf(start.value)) {
    // A pipe or a terminal gives no bytes in firstBytes(), just as an empty file does, so it gets
    // the current columns too.
    case OutputStart::Nothing:
    case OutputStart::CsvHeader:
        return Columns::success(CsvColumns::WithUtcOffset);
    case OutputStart::CsvHeaderWithoutUtcOffset:
        return Columns::success(CsvColumns::WithoutUtcOffset);
    case OutputStart::TextLine:
        return Columns::failure(QStringLiteral("%1 holds text lines (time, value and unit), not vantrel-log's CSV, so "
                                               "rows appended to it would not read as one table; name a new file, "
                                               "or log with --format text to append to it")
                                    .arg(output.name()));
    case OutputStart::Other:
        break;
    }
    return Columns::failure(QStringLiteral("%1 does not begin with the header of vantrel-log's CSV (%2), so rows "
                                           "appended to it would stand under other names; name a new file, or "
                                           "one that vantrel-log began")
                                .arg(output.name(), QLatin1String(kCsvHeader)));
}

QString withoutUtcOffsetNotice(const QString &name)
{
    return QStringLiteral("%1 has the columns %2, from before the utc_offset column: its rows go on in those "
                          "columns, without the offset")
        .arg(name, QLatin1String(kCsvHeaderWithoutUtcOffset));
}

QByteArray csvSampleLineIn(CsvColumns columns, const SampleRecord &record, QDate date, std::optional<int> utcOffset)
{
    if (columns == CsvColumns::WithUtcOffset)
        return csvSampleLine(record, date, utcOffset);
    // The offset is the last field, and an empty field is never quoted: the row without the column is
    // the row with an empty offset less its last comma.
    QByteArray line = csvSampleLine(record, date, std::nullopt);
    // The line ends in CR LF, so its last comma is the third byte from the end: "a,b,\r\n" has 6
    // bytes, and removing the one at index 3 leaves "a,b\r\n".
    line.remove(line.size() - 3, 1);
    return line;
}

std::optional<CsvColumns> takeCsvColumns(const LineOutput &output, Console &console)
{
    const OutcomeOf<CsvColumns> found = csvColumnsToAppend(output);
    if (!found.ok) {
        console.say(found.message);
        return std::nullopt;
    }
    if (found.value == CsvColumns::WithoutUtcOffset)
        console.say(withoutUtcOffsetNotice(output.name()));
    return found.value;
}

}  // namespace vantrel
