#pragma once
// What a start can take up of a run that was cut off: the run record read beside the buffer file's
// bytes. Only records that the file holds whole and written are taken; the record of the run says
// how many there were at least, and the file may hold more, logged after the record was last replaced
// (the run cuts the file at its beginning, so nothing past its records is left from an older one).
#include <QByteArray>
#include <QString>

#include "datalog/run_record.h"
#include "datalog/sample_buffer.h"

namespace vantrel {

struct RunRecovery {
    bool leftBehind = false;  // a run did not end cleanly (or its record is damaged): there is something to say
    qint64 recovered = 0;     // records that can be taken up, from byte 0
    qint64 lost = 0;          // records the run record counts that the file does not hold
    RunRecord record;         // period and dates; `samples` is `recovered`
    QString problem;          // why records were lost or the dates are unknown; "" when all is well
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
QString recoveryShortfall(const RunRecovery &recovery);
// Without a question: "Recovered 1234 samples of a run that did not end, from ... to ...; logging goes
// on after them."
QString recoveryTakenUp(const RunRecovery &recovery, const QByteArray &bufferBytes);

}  // namespace vantrel
