#pragma once
// Reads one page of the data log: a complete block (pending copy or file), or the current block.
#include <QString>

#include "datalog/sample_buffer.h"

namespace vantrel {

struct LogPage {
    QString text;          // page lines and unread-records notices, each ending with CR LF
    int records = 0;       // records shown
    bool complete = true;  // false: some record of the page could not be read as a sample
};

// Page `block`: for 0 <= block < BLOCK_COUNT the complete block, for block == BLOCK_COUNT the
// current block in page-line format. Each run of records that are no samples (damaged, a hole,
// missing from the file) is one line unreadRecordsNotice(...) where it lies, never a line of a sample.
LogPage readPage(const SampleBuffer &buffer, int block);

// Page lines, each with CR LF, of `count` records.
QString pageText(const SampleRecord *records, int count);

// "Records 601 to 1000 of this page could not be read from <path>.", "Record 7 of ...": 1-based positions.
QString unreadRecordsNotice(int first, int last, const QString &path);

}  // namespace vantrel
