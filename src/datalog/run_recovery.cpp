#include "datalog/run_recovery.h"

#include <algorithm>
#include <cstring>

#include "datalog/sample_text.h"
#include "platform/regular_file.h"

#include <QFile>
#include <sys/stat.h>

namespace vantrel {

namespace {

const SampleRecord *recordsOf(const QByteArray &bytes)
{
    return reinterpret_cast<const SampleRecord *>(bytes.constData());
}

// Records written as samples from `from` on, up to `end`: the first that is no sample (a hole of
// zeros, a cut-off end, a damaged record) ends what can be taken up.
qint64 writtenFrom(const QByteArray &bytes, qint64 from, qint64 end)
{
    qint64 n = from;
    while (n < end && isValidRecord(recordsOf(bytes)[n]))
        ++n;
    return n;
}

SampleRecord recordAt(const QByteArray &bytes, qint64 n)
{
    SampleRecord r;
    std::memcpy(r.bytes.data(), bytes.constData() + n * kRecordBytes, kRecordBytes);
    return r;
}

int secondsOfDay(const SampleRecord &r)
{
    return r.bytes[0] * 3600 + r.bytes[1] * 60 + r.bytes[2];
}

// Records logged after the run record was last replaced (`counted` on) take the last date the record
// names, and the next date at each step back of half a day or more: a midnight the record did not get
// to name, because the run was cut off just after the sample that began it, or because the record could
// not be replaced (a full disk) while the records still could. A smaller step back is a clock set back,
// an autumn night's hour among them, on the same date.
void dateTail(RunRecovery &plan, const QByteArray &bytes, qint64 counted)
{
    if (plan.record.dates.empty())
        return;
    QDate date = plan.record.dates.back().date;
    for (qint64 n = std::max<qint64>(counted, 1); n < plan.recovered; ++n) {
        if (secondsOfDay(recordAt(bytes, n - 1)) - secondsOfDay(recordAt(bytes, n)) < 12 * 3600)
            continue;
        date = date.addDays(1);
        if (plan.record.dates.back().sample < n)
            plan.record.dates.push_back({n, date, std::nullopt});  // what offset it had, no record says
    }
}

QString stampText(const RunRecovery &recovery, const QByteArray &bytes, qint64 n)
{
    SampleDates dates;
    for (const SampleDateEntry &e : recovery.record.dates)
        dates.note(e);
    const QDate date = dates.dateOf(n);
    const QString time = RECORD_TIME_TEXT(recordAt(bytes, n));
    return date.isValid() ? date.toString(Qt::ISODate) + u' ' + time : time;
}

}  // namespace

RunFiles readRunFiles(const QString &bufferFile)
{
    RunFiles files;
    const QString recordPath = runRecordPath(bufferFile);
    QFile record(recordPath);
    struct stat st {};
    // A run record is a few lines per date; anything much longer is no record of ours.
    if (openRegularFile(record, QIODevice::ReadOnly).ok)
        files.record = parseRunRecord(record.read(1 << 20));
    else if (::lstat(QFile::encodeName(recordPath).constData(), &st) == 0)
        files.record.state = RunRecordState::Unreadable;
    QFile buffer(bufferFile);
    if (openRegularFile(buffer, QIODevice::ReadOnly).ok) {
        files.haveBuffer = true;
        files.bufferBytes = buffer.read(kBufferSamples * kRecordBytes);
    }
    return files;
}

RunRecovery planRecovery(const ParsedRunRecord &parsed, const QByteArray *bufferBytes, RecoveryScope scope)
{
    RunRecovery plan;
    const bool anyRun = scope == RecoveryScope::AnyRun;
    // An older program's buffer, which no record counts, was never to be taken up. A newer program's run,
    // or one whose record was put out of reach, may not have ended: its samples are offered, since the
    // first Start would empty the buffer.
    if (!anyRun && parsed.state == RunRecordState::Missing)
        return plan;
    if (!anyRun && parsed.state == RunRecordState::Valid && parsed.record.endedCleanly)
        return plan;
    plan.leftBehind = true;
    const qint64 available = bufferBytes ? std::min<qint64>(bufferBytes->size() / kRecordBytes, kBufferSamples) : 0;

    if (parsed.state != RunRecordState::Valid) {
        // Nothing says how many or when: what the file holds written is taken, without dates.
        plan.recovered = bufferBytes ? writtenFrom(*bufferBytes, 0, available) : 0;
        switch (parsed.state) {
        case RunRecordState::Missing:
            plan.problem = QStringLiteral("there is no record of the run, so the dates of the samples are not known");
            break;
        case RunRecordState::Newer:
            plan.problem = QStringLiteral("the record of the run is from a newer version, so the dates of the "
                                          "samples are not known");
            break;
        case RunRecordState::Unreadable:
            plan.problem =
                QStringLiteral("the record of the run cannot be read, so the dates of the samples are not known");
            break;
        default:
            plan.problem =
                QStringLiteral("the record of the run is damaged, so the dates of the samples are not known");
        }
        plan.record.samples = plan.recovered;
        return plan;
    }

    plan.record = parsed.record;
    const qint64 counted = std::min<qint64>(parsed.record.samples, kBufferSamples);
    const qint64 whole = bufferBytes ? writtenFrom(*bufferBytes, 0, std::min(counted, available)) : 0;
    if (whole < counted) {
        plan.recovered = whole;
        plan.lost = counted - whole;
        // An empty file is one the lock step made where the buffer had gone.
        if (!bufferBytes || available == 0)
            plan.problem = QStringLiteral("the buffer file is missing");
        else if (available < counted)
            plan.problem = QStringLiteral("the buffer file is shorter than the run");
        else
            plan.problem = QStringLiteral("part of the buffer file is blank");
    } else if (bufferBytes) {
        plan.recovered = writtenFrom(*bufferBytes, counted, available);
    }
    plan.record.samples = plan.recovered;
    plan.record.dates.erase(std::remove_if(plan.record.dates.begin(), plan.record.dates.end(),
                                           [&](const SampleDateEntry &e) { return e.sample >= plan.recovered; }),
                            plan.record.dates.end());
    if (bufferBytes)
        dateTail(plan, *bufferBytes, counted);
    if (plan.recovered > 0 && plan.record.dates.empty() && plan.problem.isEmpty())
        plan.problem = QStringLiteral("the record of the run names no date, so the dates of the samples are not known");
    return plan;
}

void restoreBuffer(SampleBuffer &buffer, const RunRecovery &recovery, const QByteArray &bufferBytes)
{
    clearSampleBuffer(buffer);
    const qint64 n = std::min<qint64>(recovery.recovered, kBufferSamples);
    buffer.BLOCK_COUNT = std::int16_t(n / kBlockRecords);
    buffer.BLOCK_POS = std::int16_t(n % kBlockRecords + 1);
    buffer.BUFFER_FULL = buffer.BLOCK_COUNT >= kBufferBlocks;
    buffer.BLOCK_RECORDS.fill(SampleRecord{});
    const qint64 blockStart = qint64(buffer.BLOCK_COUNT) * kBlockRecords;
    if (!buffer.BUFFER_FULL)
        std::memcpy(buffer.BLOCK_RECORDS.data(), bufferBytes.constData() + blockStart * kRecordBytes,
                    size_t(n - blockStart) * kRecordBytes);
    for (const SampleDateEntry &e : recovery.record.dates)
        buffer.dates.note(e);
    buffer.recordsInFile = n;
}

QString recoveryQuestion(const RunRecovery &recovery, const QByteArray &bufferBytes)
{
    const qint64 n = recovery.recovered;
    if (n == 1)
        return QStringLiteral("The last run did not end: 1 sample of %1 is in the sample buffer. Recover it?")
            .arg(stampText(recovery, bufferBytes, 0));
    return QStringLiteral("The last run did not end: %1 samples from %2 to %3 are in the sample buffer. "
                          "Recover them?")
        .arg(n)
        .arg(stampText(recovery, bufferBytes, 0), stampText(recovery, bufferBytes, n - 1));
}

QString recoveryTakenUp(const RunRecovery &recovery, const QByteArray &bufferBytes)
{
    const qint64 n = recovery.recovered;
    return QStringLiteral("Recovered %1 sample%2 of a run that did not end, from %3 to %4; logging goes on after %5.")
        .arg(n)
        .arg(n == 1 ? "" : "s")
        .arg(stampText(recovery, bufferBytes, 0), stampText(recovery, bufferBytes, n - 1))
        .arg(n == 1 ? "it" : "them");
}

QString recoveryShortfall(const RunRecovery &recovery)
{
    if (recovery.problem.isEmpty())
        return {};
    if (recovery.lost == 0)
        return QStringLiteral("Note: %1.").arg(recovery.problem);
    return QStringLiteral("%1 sample%2 of the run could not be recovered: %3.")
        .arg(recovery.lost)
        .arg(recovery.lost == 1 ? "" : "s")
        .arg(recovery.problem);
}

}  // namespace vantrel
