/*
 * Writes the samples of a buffer file's run to the output, then sums them up on the console. The
 * output is checked first, then the buffer is locked, and only then are the files read and
 * planRecovery asked how far to walk. Each valid record in that range becomes one line until a
 * write fails. The lock object lives until the function returns, so it spans the reading and the
 * writing.
 */
#include "run_dump.h"
#include "csv_columns.h"
#include "output_start.h"

#include "datalog/buffer_lock.h"
#include "datalog/csv_export.h"
#include "datalog/run_recovery.h"
#include "datalog/sample_text.h"

#include <cstring>

namespace vantrel {

int dumpRun(const QString &bufferFile, LogFormat format, LineOutput &output, Console &console)
{
    std::optional<CsvColumns> columns;
    // The assignment inside the condition fills columns for CSV, so *columns in the loop is
    // reached only with a value.
    if (format == LogFormat::Csv ? !(columns = takeCsvColumns(output, console)) : !takeTextOutput(output, console))
        return 1;
    // A copy that logs into the file now has no run left behind there: its samples are its own.
    const auto lock = BufferLock::besideFile(bufferFile);
    if (const Outcome locked = lock->tryLock(); !locked.ok) {
        console.say(locked.message);
        return 1;
    }
    const RunFiles files = readRunFiles(bufferFile);
    if (!files.haveBuffer && files.record.state == RunRecordState::Missing) {
        console.say(
            QStringLiteral("%1 holds no run: neither it nor %2 is there").arg(bufferFile, runRecordPath(bufferFile)));
        return 1;
    }
    const RunRecovery plan =
        planRecovery(files.record, files.haveBuffer ? &files.bufferBytes : nullptr, RecoveryScope::AnyRun);
    SampleDates dates;
    for (const SampleDateEntry &e : plan.record.dates)
        dates.note(e);

    // 0 goes on, 1 becomes the exit status, and -1 stops the loop but still leads to the summary
    // and status 0.
    auto put = [&](const QByteArray &line) {
        const Outcome written = output.write(line);
        if (written.ok)
            return 0;
        if (written.message.isEmpty())
            return -1;  // the reader has all it wanted (| head)
        console.say(QStringLiteral("cannot write %1: %2").arg(output.name(), written.message));
        return 1;
    };
    int status = 0;
    if (format == LogFormat::Csv && output.startsEmpty())
        status = put(csvHeaderLine());
    // n counts record slots, holes included, so dates stay aligned: with a hole at n = 1, the next
    // sample still asks for dateOf(2).
    for (qint64 n = 0; status == 0 && n < plan.taken; ++n) {
        SampleRecord record;
        std::memcpy(record.bytes.data(), files.bufferBytes.constData() + n * kRecordBytes, kRecordBytes);
        if (!isValidRecord(record))
            continue;  // a hole among the samples: the summary says where
        if (format == LogFormat::Csv) {
            status = put(csvSampleLineIn(*columns, record, dates.dateOf(n), dates.utcOffsetOf(n)));
        } else {
            char bytes[kMaxLineBytes];
            // writeExportLine returns the end of what it wrote, so the difference is the line's
            // length.
            status = put(QByteArray(bytes, writeExportLine(record, bytes) - bytes));
        }
    }
    if (status > 0)
        return status;

    // A missing or invalid run record also reads as "did not end".
    const bool ended = files.record.state == RunRecordState::Valid && files.record.record.endedCleanly;
    QString summary = QStringLiteral("%1 sample%2 of a run that %3 in %4")
                          .arg(plan.recovered)
                          .arg(plan.recovered == 1 ? "" : "s")
                          .arg(ended ? QStringLiteral("ended") : QStringLiteral("did not end"), bufferFile);
    if (const QString shortfall = recoveryShortfall(plan); !shortfall.isEmpty())
        summary += u' ' + shortfall;
    console.say(summary);
    return 0;
}

}  // namespace vantrel
