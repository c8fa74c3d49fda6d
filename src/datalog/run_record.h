#pragma once
// The record of a run, kept beside the buffer file (BUFFER.RUN): what a later start needs to take up
// the samples of a run that was cut off. It is a few lines of text, replaced whole and only after
// the records it counts are on the disk, so it never claims a record the file does not hold.
#include <QByteArray>
#include <QString>
#include <vector>

#include "datalog/sample_dates.h"

namespace vantrel {

// 1: the first form. 2: each date line ends with the UTC offset of its samples, in seconds, or "?"
// where it is not known. A reader takes any version up to its own; a newer one is another program's.
inline constexpr int kRunRecordVersion = 2;

struct RunRecord {
    qint64 samples = 0;   // records known to be in the buffer file, back to back from byte 0
    int periodMs = 1000;  // the sampling period of the run
    // The program's own exit ended it, or its samples were cleared or given up: nothing to take up.
    // A Stop does not end it: the buffer keeps the samples until the exit.
    bool endedCleanly = false;
    std::vector<SampleDateEntry> dates;
};

enum class RunRecordState {
    Missing,  // no record beside the buffer
    Valid,
    Damaged,  // cut short, changed or not a run record: nothing in it can be trusted
    Newer,    // written by a newer version: its dates are not read
    // Something at the record's name that no record can be read from: a folder, a FIFO, a device, a link
    // to nothing. Not a missing record: a run had one there and may have been cut off since.
    Unreadable,
};

struct ParsedRunRecord {
    RunRecordState state = RunRecordState::Missing;
    RunRecord record;  // with Valid
    int version = 0;   // with Valid and Newer
};

// `version` other than this one's only for a test that plays a newer program.
QByteArray encodeRunRecord(const RunRecord &record, int version = kRunRecordVersion);
// Empty bytes are a missing record.
ParsedRunRecord parseRunRecord(const QByteArray &bytes);

// The record beside a buffer file: BUFFER.RUN beside the program's BUFFER.SWP, "<name>.run" beside any
// other.
QString runRecordPath(const QString &bufferFile);

}  // namespace vantrel
