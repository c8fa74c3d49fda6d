#include "csv_columns.h"

#include "datalog/csv_export.h"

namespace vantrel {

namespace {

// Enough for either header and its line end; a longer first line is no header of ours.
constexpr int kHeaderBytes = 128;

}  // namespace

OutcomeOf<CsvColumns> csvColumnsToAppend(const LineOutput &output)
{
    using Columns = OutcomeOf<CsvColumns>;
    const OutcomeOf<QByteArray> start = output.firstBytes(kHeaderBytes);
    if (!start.ok)
        return Columns::failure(QStringLiteral("cannot read %1 to see its columns: %2; name a new file, or one "
                                               "vantrel-log may read")
                                    .arg(output.name(), start.message));
    if (start.value.isEmpty())
        return Columns::success(CsvColumns::WithUtcOffset);
    QByteArray first = start.value.left(start.value.indexOf('\n'));
    if (first.endsWith('\r'))
        first.chop(1);
    // Without its line end a header is no header: a row appended would run on in its last field.
    if (start.value.contains('\n')) {
        if (first == kCsvHeader)
            return Columns::success(CsvColumns::WithUtcOffset);
        if (first == kCsvHeaderWithoutUtcOffset)
            return Columns::success(CsvColumns::WithoutUtcOffset);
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
