#include "datalog/run_recovery.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "datalog/sample_text.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <sys/stat.h>

namespace vantrel {

namespace {

const SampleRecord *recordsOf(const QByteArray &bytes)
{
    return reinterpret_cast<const SampleRecord *>(bytes.constData());
}

// The end of what can be taken up of records [from, end): just after the last one written as a sample.
qint64 readableEnd(const QByteArray &bytes, qint64 from, qint64 end)
{
    while (end > from && !isValidRecord(recordsOf(bytes)[end - 1]))
        --end;
    return end;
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
// names, and the next date at each step back of half a day or more from one sample to the next that
// can be read: a midnight the record did not get to name, because the run was cut off just after the
// sample that began it, or because the record could not be replaced (a full disk) while the records
// still could. A smaller step back is a clock set back, an autumn night's hour among them, on the same
// date. Records that are no samples between them have no time to compare.
void dateTail(RunRecovery &plan, const QByteArray &bytes, qint64 counted)
{
    if (plan.record.dates.empty())
        return;
    QDate date = plan.record.dates.back().date;
    const qint64 from = std::min(counted, plan.taken);
    qint64 previous = readableEnd(bytes, 0, from) - 1;  // -1: no sample before them
    for (qint64 n = from; n < plan.taken; ++n) {
        if (!isValidRecord(recordsOf(bytes)[n]))
            continue;
        const qint64 before = std::exchange(previous, n);
        if (before < 0 || secondsOfDay(recordAt(bytes, before)) - secondsOfDay(recordAt(bytes, n)) < 12 * 3600)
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

namespace {

QString datesUnknownReason(RunRecordState state)
{
    switch (state) {
    case RunRecordState::Valid:
        return QStringLiteral("the record of the run names no date, so the dates of the samples are not known");
    case RunRecordState::Missing:
        return QStringLiteral("there is no record of the run, so the dates of the samples are not known");
    case RunRecordState::Newer:
        return QStringLiteral("the record of the run is from a newer version, so the dates of the samples are not "
                              "known");
    case RunRecordState::Unreadable:
        return QStringLiteral("the record of the run cannot be read, so the dates of the samples are not known");
    default:
        return QStringLiteral("the record of the run is damaged, so the dates of the samples are not known");
    }
}

// Each run of records that are no samples among the taken ones, and the counted records past them.
void findLost(RunRecovery &plan, const QByteArray *bytes, qint64 counted)
{
    qint64 blank = 0;
    for (qint64 n = 0; n < plan.taken;) {
        const qint64 first = n;
        while (n < plan.taken && !isValidRecord(recordsOf(*bytes)[n]))
            ++n;
        if (n > first) {
            plan.lostRecords.push_back({first, n - first, {}, {}});
            blank += n - first;
        }
        while (n < plan.taken && isValidRecord(recordsOf(*bytes)[n]))
            ++n;
    }
    plan.recovered = plan.taken - blank;
    plan.lost = blank;
    if (counted > plan.taken) {
        plan.lostRecords.push_back({plan.taken, counted - plan.taken, {}, {}});
        plan.lost += counted - plan.taken;
    }
}

QString lossReason(const RunRecovery &plan, qint64 available, qint64 counted)
{
    // An empty file is one the lock step made where the buffer had gone.
    if (available == 0)
        return QStringLiteral("the buffer file is missing");
    const bool blank = std::any_of(plan.lostRecords.begin(), plan.lostRecords.end(),
                                   [&](const LostRecords &lost) { return lost.first < available; });
    if (counted <= available)
        return QStringLiteral("part of the buffer file is blank");
    return blank ? QStringLiteral("the buffer file is shorter than the run, and part of it is blank")
                 : QStringLiteral("the buffer file is shorter than the run");
}

}  // namespace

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
    const bool dated = parsed.state == RunRecordState::Valid;
    // Without a valid record, nothing says how many or when: what the file holds written is taken,
    // without dates.
    const qint64 counted = dated ? std::min<qint64>(parsed.record.samples, kBufferSamples) : 0;
    if (dated)
        plan.record = parsed.record;
    plan.taken = bufferBytes ? readableEnd(*bufferBytes, 0, available) : 0;
    findLost(plan, bufferBytes, counted);
    plan.record.samples = plan.taken;
    plan.record.dates.erase(std::remove_if(plan.record.dates.begin(), plan.record.dates.end(),
                                           [&](const SampleDateEntry &e) { return e.sample >= plan.taken; }),
                            plan.record.dates.end());
    if (bufferBytes)
        dateTail(plan, *bufferBytes, counted);

    const QString datesReason =
        !dated || (plan.recovered > 0 && plan.record.dates.empty()) ? datesUnknownReason(parsed.state) : QString();
    if (plan.lost > 0) {
        plan.problem = lossReason(plan, available, counted);
        plan.datesProblem = datesReason;
    } else {
        plan.problem = datesReason;
    }
    for (std::size_t i = 0; i < plan.lostRecords.size() && i < std::size_t(kLostRecordsNamed); ++i) {
        LostRecords &lost = plan.lostRecords[i];
        if (lost.first > 0)
            lost.after = stampText(plan, *bufferBytes, lost.first - 1);
        if (lost.first + lost.count < plan.taken)
            lost.before = stampText(plan, *bufferBytes, lost.first + lost.count);
    }
    return plan;
}

void restoreBuffer(SampleBuffer &buffer, const RunRecovery &recovery, const QByteArray &bufferBytes)
{
    clearSampleBuffer(buffer);
    const qint64 n = std::min<qint64>(recovery.taken, kBufferSamples);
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

namespace {

// The first taken record that is a sample: a hole may begin the run.
qint64 firstRecovered(const RunRecovery &recovery)
{
    const bool holeFirst = !recovery.lostRecords.empty() && recovery.lostRecords.front().first == 0;
    return holeFirst ? recovery.lostRecords.front().count : 0;
}

// "samples 1001 to 2000, between 2026-12-18 09:21:42 and 2026-12-18 09:38:23", numbered from 1.
QString lostRecordsText(const LostRecords &lost)
{
    QString text = lost.count == 1
                       ? QStringLiteral("sample %1").arg(lost.first + 1)
                       : QStringLiteral("samples %1 to %2").arg(lost.first + 1).arg(lost.first + lost.count);
    if (!lost.after.isEmpty() && !lost.before.isEmpty())
        text += QStringLiteral(", between %1 and %2").arg(lost.after, lost.before);
    else if (!lost.after.isEmpty())
        text += QStringLiteral(", after %1").arg(lost.after);
    else if (!lost.before.isEmpty())
        text += QStringLiteral(", before %1").arg(lost.before);
    return text;
}

}  // namespace

QString recoveryQuestion(const RunRecovery &recovery, const QByteArray &bufferBytes)
{
    const qint64 n = recovery.recovered;
    const qint64 first = firstRecovered(recovery);
    if (n == 1)
        return QStringLiteral("The last run did not end: 1 sample of %1 is in the sample buffer. Recover it?")
            .arg(stampText(recovery, bufferBytes, first));
    return QStringLiteral("The last run did not end: %1 samples from %2 to %3 are in the sample buffer. "
                          "Recover them?")
        .arg(n)
        .arg(stampText(recovery, bufferBytes, first), stampText(recovery, bufferBytes, recovery.taken - 1));
}

QString recoveryTakenUp(const RunRecovery &recovery, const QByteArray &bufferBytes)
{
    const qint64 n = recovery.recovered;
    return QStringLiteral("Recovered %1 sample%2 of a run that did not end, from %3 to %4; logging goes on after %5.")
        .arg(n)
        .arg(n == 1 ? "" : "s")
        .arg(stampText(recovery, bufferBytes, firstRecovered(recovery)),
             stampText(recovery, bufferBytes, recovery.taken - 1))
        .arg(n == 1 ? "it" : "them");
}

QString recoveryShortfall(const RunRecovery &recovery)
{
    if (recovery.problem.isEmpty())
        return {};
    if (recovery.lost == 0)
        return QStringLiteral("Note: %1.").arg(recovery.problem);
    QStringList where;
    for (std::size_t i = 0; i < recovery.lostRecords.size() && i < std::size_t(kLostRecordsNamed); ++i)
        where << lostRecordsText(recovery.lostRecords[i]);
    if (const qint64 more = qint64(recovery.lostRecords.size()) - kLostRecordsNamed; more > 0)
        where << (more == 1 ? QStringLiteral("and 1 other place") : QStringLiteral("and %1 other places").arg(more));
    QString text = QStringLiteral("%1 sample%2 of the run could not be recovered: %3 (%4).")
                       .arg(recovery.lost)
                       .arg(recovery.lost == 1 ? "" : "s")
                       .arg(recovery.problem, where.join(QStringLiteral("; ")));
    if (!recovery.datesProblem.isEmpty())
        text += QStringLiteral(" Note: %1.").arg(recovery.datesProblem);
    return text;
}

QString recoveryPutOff(const RunRecovery &recovery, const QByteArray &bufferBytes, const QString &bufferFile,
                       const QString &whyNoLock, bool noRoom)
{
    const qint64 n = recovery.recovered;
    const QString file = QDir::toNativeSeparators(bufferFile);
    const QString run =
        n == 1 ? QStringLiteral("The last run did not end: its 1 sample of %1 is still in the buffer file %2, but it "
                                "cannot be recovered now.")
                     .arg(stampText(recovery, bufferBytes, firstRecovered(recovery)), file)
               : QStringLiteral("The last run did not end: its %1 samples from %2 to %3 are still in the buffer file "
                                "%4, but they cannot be recovered now.")
                     .arg(n)
                     .arg(stampText(recovery, bufferBytes, firstRecovered(recovery)),
                          stampText(recovery, bufferBytes, recovery.taken - 1), file);
    const QString todo = noRoom ? QStringLiteral("Free some space on that disk, then start Vantrel again")
                                : QStringLiteral("Once a file can be made in that folder, start Vantrel again");
    return QStringLiteral("%1 %2 %3 to recover %4; a run started before that writes over %4.")
        .arg(whyNoLock, run, todo, n == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

}  // namespace vantrel
