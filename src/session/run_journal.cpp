#include "session/run_journal.h"

#include "platform/safe_file_writer.h"

#include <algorithm>

namespace vantrel {

RunJournal::RunJournal(const QString &bufferFile) : path_(runRecordPath(bufferFile)) {}

Outcome RunJournal::beginRun(SampleBuffer &buffer, int periodMs, QDate today)
{
    running_ = true;
    uncut_ = false;
    startDate_ = today;
    if (buffer.samplesLogged() == 0) {
        // A file that cannot be cut cannot be written either: its block writes say so and stop the run,
        // but only at the first block, and until then every sample would be in memory alone. Its record
        // is not replaced: one that said "running" would make left-overs pass for samples.
        Outcome cut = buffer.file.isOpen() ? Outcome::success() : buffer.file.open(buffer.filePath);
        if (cut.ok)
            cut = buffer.file.truncate(0);
        if (cut.ok)
            cut = buffer.file.sync();
        uncut_ = !cut.ok;
        if (uncut_)
            return Outcome::failure(bufferUnusableReason(buffer.filePath, cut.message));
        buffer.recordsInFile = 0;
    }
    return checkpoint(buffer, periodMs, false);
}

Outcome RunJournal::sampleLogged(SampleBuffer &buffer, int periodMs, bool blockCompleted, bool newDate)
{
    ++sinceSync_;
    const bool minuteOfSamples = sinceSync_ * qint64(periodMs) >= kJournalSyncMs;
    const bool minuteOfTime = !lastSync_.isValid() || lastSync_.elapsed() >= kJournalSyncMs;
    if (!blockCompleted && !newDate && !minuteOfSamples && !minuteOfTime)
        return Outcome::success();
    return checkpoint(buffer, periodMs, false);
}

Outcome RunJournal::stopRun(SampleBuffer &buffer, int periodMs)
{
    running_ = false;
    uncut_ = false;
    return checkpoint(buffer, periodMs, false);
}

Outcome RunJournal::endRun(SampleBuffer &buffer, int periodMs)
{
    running_ = false;
    uncut_ = false;
    return checkpoint(buffer, periodMs, true);
}

Outcome RunJournal::checkpoint(SampleBuffer &buffer, int periodMs, bool ended)
{
    sinceSync_ = 0;
    lastSync_.start();
    if (uncut_)
        return Outcome::success();
    // A buffer file removed or replaced from outside would take every sample with it at a crash.
    if (const OutcomeOf<QString> kept = keepFileAtName(buffer); !kept.ok)
        return Outcome::failure(bufferGoneMessage(buffer.filePath, kept.message));
    else if (!kept.value.isEmpty())
        notice_ = kept.value;
    if (buffer.file.isOpen()) {
        // A file that cannot be synced is one whose block writes fail and say so; the record stays as
        // it was, behind the records, never ahead of them.
        if (!buffer.file.sync().ok)
            return Outcome::success();
        ++syncs_;
        if (afterSync)
            afterSync(buffer.filePath);
    }
    RunRecord record;
    record.samples = std::min(buffer.recordsInFile, buffer.samplesLogged());
    record.periodMs = periodMs;
    record.endedCleanly = ended;
    record.dates = buffer.dates.entries();
    if (record.dates.empty() && startDate_.isValid())
        record.dates.push_back({0, startDate_});
    SafeFileWriter writer(path_);
    Outcome written = writer.open();
    if (written.ok)
        written = writer.write(encodeRunRecord(record));
    if (written.ok && beforeReplace)
        beforeReplace();
    if (written.ok)
        written = writer.commit();
    if (!written.ok)
        return written;
    ++syncs_;
    if (afterSync)
        afterSync(path_);
    return Outcome::success();
}

void RunJournal::removeLeftOvers() const
{
    // By the one rule for every temporary: none that a writer may still be writing. One that cannot be
    // removed does no harm here, as the record is read at its name; the front end's start names it.
    (void)SafeFileWriter::removeLeftOvers(path_);
}

QString bufferGoneMessage(const QString &bufferFile, const QString &reason)
{
    return QStringLiteral("%1 was removed or replaced during the run and cannot be written again at its name: %2")
        .arg(bufferFile, reason);
}

QString bufferUnusableReason(const QString &bufferFile, const QString &reason)
{
    return QStringLiteral("the sample buffer file %1 cannot be written: %2").arg(bufferFile, reason);
}

QString journalFailedMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot keep the record of the run in %1 (%2). After a crash, the samples logged "
                          "from now on may not be recovered.")
        .arg(path, reason);
}

}  // namespace vantrel
