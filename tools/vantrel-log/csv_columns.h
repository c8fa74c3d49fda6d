#pragma once
// The columns of the CSV file vantrel-log appends to. A file begun before each row gave its UTC offset
// has five columns: its rows go on in those five, so that it stays one table in the spreadsheet that
// has it open, instead of rows one field longer than the header above them. A file that begins with
// anything else is not appended to at all.
#include "console.h"
#include "line_output.h"

#include "datalog/sample_record.h"
#include "platform/outcome.h"

#include <QByteArray>
#include <QDate>
#include <optional>

namespace vantrel {

enum class CsvColumns { WithUtcOffset, WithoutUtcOffset };

// The header of the files vantrel-log wrote before the utc_offset column.
inline constexpr char kCsvHeaderWithoutUtcOffset[] = "date,time,value,unit,display";

// The columns rows are appended in: the current ones for an output that holds nothing yet or is no
// file, else those its first line names when it is one of the two headers (with CR LF or LF). A file
// that begins otherwise (text lines among them), or cannot be read, is refused with the whole message,
// naming it, what it holds when that is text lines, and what to do.
OutcomeOf<CsvColumns> csvColumnsToAppend(const LineOutput &output);

// Said once when rows go on without the offset, since the file cannot hold it.
QString withoutUtcOffsetNotice(const QString &name);

// The line of one sample in `columns`.
QByteArray csvSampleLineIn(CsvColumns columns, const SampleRecord &record, QDate date, std::optional<int> utcOffset);

// What both of vantrel-log's writers of CSV do before a line goes out: the columns found, a file of the
// older ones told; none, with the refusal said, when the output is not to be appended to.
std::optional<CsvColumns> takeCsvColumns(const LineOutput &output, Console &console);

}  // namespace vantrel
