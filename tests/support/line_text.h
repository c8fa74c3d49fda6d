#pragma once
// A page or export line as the program writes it (writePageLine, writeExportLine), read back as text
// without its CR LF, to compare with what the log window shows or an exported file holds.
#include <QString>

#include "datalog/sample_text.h"

namespace vantrel {

template <char *(*Write)(const SampleRecord &, char *)> QString writtenLine(const SampleRecord &record)
{
    char line[kMaxLineBytes];
    const char *end = Write(record, line) - 2;  // without CR LF
    return QString::fromLatin1(line, end - line);
}

inline QString pageLineText(const SampleRecord &record)
{
    return writtenLine<writePageLine>(record);
}

inline QString exportLineText(const SampleRecord &record)
{
    return writtenLine<writeExportLine>(record);
}

}  // namespace vantrel
