/*
 * Tells what an output file begins with and refuses to put text lines under a CSV header.
 * outputStartOf sorts the leading bytes into a kind, csvHeaderOf turns that kind back into header
 * text, and takeTextOutput uses the text both as its test and in its message. Nothing is kept
 * between calls.
 */
#include "output_start.h"
#include "csv_columns.h"

#include "datalog/csv_export.h"

#include <QRegularExpression>

namespace vantrel {

OutputStart outputStartOf(const QByteArray &firstBytes)
{
    if (firstBytes.isEmpty())
        return OutputStart::Nothing;
    const qsizetype end = firstBytes.indexOf('\n');
    // Without a line feed the first line is unfinished or longer than the bytes read, so even a
    // complete header text counts as Other here.
    if (end < 0)
        return OutputStart::Other;
    QByteArray first = firstBytes.left(end);
    // One CR is dropped, so CR LF and LF files compare equal to the same header.
    if (first.endsWith('\r'))
        first.chop(1);
    if (first == kCsvHeader)
        return OutputStart::CsvHeader;
    if (first == kCsvHeaderWithoutUtcOffset)
        return OutputStart::CsvHeaderWithoutUtcOffset;
    // Save As's and --format text's line: a time of two or three digits a field (a damaged record's),
    // AM or PM when it is a time of day, eight blanks, the value.
    static const QRegularExpression textLine(QStringLiteral(R"(^\d{2,3}:\d{2,3}:\d{2,3}(?: [AP]M)? {8}\S)"));
    if (textLine.match(QLatin1StringView(first)).hasMatch())
        return OutputStart::TextLine;
    return OutputStart::Other;
}

const char *csvHeaderOf(OutputStart start)
{
    switch (start) {
    case OutputStart::CsvHeader:
        return kCsvHeader;
    case OutputStart::CsvHeaderWithoutUtcOffset:
        return kCsvHeaderWithoutUtcOffset;
    case OutputStart::Nothing:
    case OutputStart::TextLine:
    case OutputStart::Other:
        break;
    }
    return "";
}

bool takeTextOutput(const LineOutput &output, Console &console)
{
    const OutcomeOf<QByteArray> start = output.firstBytes(kOutputStartBytes);
    if (!start.ok)
        return true;
    const char *header = csvHeaderOf(outputStartOf(start.value));
    // Empty text stands for the three kinds without a CSV header, and those are accepted.
    if (*header == '\0')
        return true;
    console.say(QStringLiteral("%1 holds vantrel-log's CSV (its first line is the header %2), so text lines "
                               "appended to it would not read as its rows; name a new file, or log with "
                               "--format csv to append to it")
                    .arg(output.name(), QLatin1StringView(header)));
    return false;
}

}  // namespace vantrel
