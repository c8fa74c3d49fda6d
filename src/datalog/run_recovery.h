#pragma once
// What a start can take up of a run that was cut off: the run record read beside the buffer file's
// bytes. Every record that the file holds whole and written as a sample is taken, a hole before it
// or not; the record of the run says how many there were at least, and the file may hold more, logged
// after the record was last replaced (the run cuts the file at its beginning, so nothing past its
// records is left from an older one).
#include <QByteArray>
#include <QString>
#include <vector>

#include "datalog/run_record.h"
#include "datalog/sample_buffer.h"

namespace vantrel {

// Records of the run that the file no longer holds as samples (a hole of zeros, a part cut off, bytes
// written over from outside), by sample number from 0, with the stamps of the readable samples either
// side: what the user is told of where they were.
struct LostRecords {
    qint64 first = 0;
    qint64 count = 0;
    // The stamps of the samples before and after them ("" where there is none), for the first
    // kLostRecordsNamed of them only: a file damaged all over is told in a sentence, not a list.
    QString after;
    QString before;
};
inline constexpr int kLostRecordsNamed = 3;

struct RunRecovery {
    bool leftBehind = false;  // a run did not end cleanly (or its record is damaged): there is something to say
    // Records taken up from byte 0, to the last that can be read as a sample: a hole among them stays
    // where it lies, as records that are no samples (the data log and the exports mark them), so that
    // every sample after it is taken up too and keeps its number.
    qint64 taken = 0;
    qint64 recovered = 0;  // the samples among the taken records
    qint64 lost = 0;       // records of the run that cannot be read: among the taken ones, and counted past them
    std::vector<LostRecords> lostRecords;  // where the lost records lie, oldest first
    RunRecord record;                      // period and dates; `samples` is `taken`
    QString problem;                       // why records were lost or the dates are unknown; "" when all is well
    QString datesProblem;                  // why the dates are unknown, beside records that were lost
};

// The record of the run and the buffer file as they are on the disk.
struct RunFiles {
    ParsedRunRecord record;
    bool haveBuffer = false;  // a regular file at the buffer's name could be read
    QByteArray bufferBytes;   // at most the buffer's capacity
};
RunFiles readRunFiles(const QString &bufferFile);

enum class RecoveryScope {
    LeftBehind,  // a start: only a run that did not end is taken up
    AnyRun,      // a look at what the files hold: any run's samples, dated where its record says
};

// `bufferBytes` is null when there is no buffer file.
RunRecovery planRecovery(const ParsedRunRecord &parsed, const QByteArray *bufferBytes,
                         RecoveryScope scope = RecoveryScope::LeftBehind);

// The buffer as a Stop leaves it after the recovered samples: counters, the current block from
// `bufferBytes`, dates, BUFFER_FULL. The file is not touched.
void restoreBuffer(SampleBuffer &buffer, const RunRecovery &recovery, const QByteArray &bufferBytes);

// "1234 samples of a run that did not end are in the sample buffer, from 19.12.2026 09:05:03 AM to
// ... . Recover them?" and the informative text on what could not be recovered.
QString recoveryQuestion(const RunRecovery &recovery, const QByteArray &bufferBytes);
// "1000 samples of the run could not be recovered: part of the buffer file is blank (samples 1001 to 2000,
// between 2026-12-18 09:21:42 and 09:38:23)." Sample numbers count from 1, as the data log does.
QString recoveryShortfall(const RunRecovery &recovery);
// Without a question: "Recovered 1234 samples of a run that did not end, from ... to ...; logging goes
// on after them."
QString recoveryTakenUp(const RunRecovery &recovery, const QByteArray &bufferBytes);

// A run left behind that this start cannot take up, because `whyNoLock` (a whole sentence: why the
// buffer cannot be locked) stands in the way: "Cannot lock the sample buffer in …: No space left on
// device. The last run did not end: its 2345 samples from … to … are still in the buffer file …, but
// cannot be recovered now. Free some space on that disk, then start Vantrel again to recover them; a
// run started before that writes over them." `noRoom`: the disk is full, or the user's quota is.
QString recoveryPutOff(const RunRecovery &recovery, const QByteArray &bufferBytes, const QString &bufferFile,
                       const QString &whyNoLock, bool noRoom);

}  // namespace vantrel
