#pragma once
// What the file vantrel-log appends to begins with, told by its first line: one of the headers of its
// CSV, a text line, something else or nothing. Lines of one format never go on under the other's, where
// nothing could read them as one log.
#include "console.h"
#include "line_output.h"

#include <QByteArray>

namespace vantrel {

enum class OutputStart { Nothing, CsvHeader, CsvHeaderWithoutUtcOffset, TextLine, Other };

// Enough for either header or a text line with its line end; a longer first line is none of ours.
inline constexpr int kOutputStartBytes = 128;

// `firstBytes`: the file's first kOutputStartBytes or fewer. A first line counts only with its line end
// (CR LF or LF): a line appended after one without it would run on in its last field.
OutputStart outputStartOf(const QByteArray &firstBytes);

// The first line of the CSV header `start` names, "" for none.
const char *csvHeaderOf(OutputStart start);

// What --format text does before a line goes out: false, with the refusal said naming the file, when it
// begins with a header of vantrel-log's CSV. A file it cannot read is appended to, as before it was read.
bool takeTextOutput(const LineOutput &output, Console &console);

}  // namespace vantrel
