/*
 * Turns the records of one page into text, from memory for the current block and through
 * BlockSource for a complete one. Both then go through forEachRun, which splits them into runs of
 * samples and runs of unreadable records, so text and notices stay in record order.
 */
#include "datalog/page_reader.h"

#include <algorithm>
#include <array>

#include "datalog/block_source.h"
#include "datalog/sample_text.h"

namespace vantrel {

QString pageText(const SampleRecord *records, int count)
{
    // Sized for the longest possible lines and left unfilled; only the bytes up to where `out`
    // stops are read.
    QByteArray bytes(qsizetype(count) * kMaxLineBytes, Qt::Uninitialized);
    char *out = bytes.data();
    for (int i = 0; i < count; ++i)
        out = writePageLine(records[i], out);
    return QString::fromLatin1(bytes.constData(), out - bytes.constData());
}

QString unreadRecordsNotice(int first, int last, const QString &path)
{
    const QString which = first == last ? QStringLiteral("Record %1").arg(first)
                                        : QStringLiteral("Records %1 to %2").arg(first).arg(last);
    return which + QStringLiteral(" of this page could not be read from %1.").arg(path);
}

LogPage readPage(const SampleBuffer &buffer, int block)
{
    LogPage page;
    if (block < 0 || block > buffer.BLOCK_COUNT)
        return page;
    std::array<SampleRecord, kBlockRecords> fromFile;
    const SampleRecord *records = buffer.BLOCK_RECORDS.data();
    // BLOCK_POS is the next free place counted from 1: at 1 the page is empty, at 5 it has 4
    // records.
    int count = std::clamp<int>(buffer.BLOCK_POS - 1, 0, kBlockRecords);
    if (block < buffer.BLOCK_COUNT) {
        BlockSource(buffer).read(block, fromFile.data());
        records = fromFile.data();
        count = kBlockRecords;
    }
    (void)forEachRun(
        records, count, 0,
        [&](qint64, const SampleRecord *run, int n) {
            page.text += pageText(run, n);
            page.records += n;
            return Outcome::success();
        },
        [&](qint64 first, qint64 n) {
            page.complete = false;
            // `first` counts from 0 and the notice from 1: first 6 with n 3 gives records 7 to 9.
            page.text += unreadRecordsNotice(int(first) + 1, int(first + n), buffer.filePath) + QStringLiteral("\r\n");
            return Outcome::success();
        });
    return page;
}

}  // namespace vantrel
