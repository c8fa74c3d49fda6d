#pragma once
// Reads one page of the data log: a complete block (pending copy or file), or the current block.
#include <QString>

#include "datalog/sample_buffer.h"

namespace vantrel {

struct LogPage {
    QString text;          // page lines, each ending with CR LF, then the unread-records notice if any
    int records = 0;       // records shown
    bool complete = true;  // false: the file was shorter than the page, or could not be opened
};

// Page `block`: for 0 <= block < BLOCK_COUNT the complete block, for block == BLOCK_COUNT the
// current block in page-line format. A page that cannot be read whole ends with the line
// unreadRecordsNotice(...) instead of showing the missing records as zero-filled samples.
LogPage readPage(const SampleBuffer &buffer, int block);

// Page lines, each with CR LF, of `count` records.
QString pageText(const SampleRecord *records, int count);

// "Records 601 to 1000 of this page could not be read from <path>."
QString unreadRecordsNotice(int firstUnread, const QString &path);

}  // namespace vantrel
