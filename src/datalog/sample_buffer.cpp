#include "datalog/sample_buffer.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <sys/stat.h>

#include "datalog/block_source.h"
#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"

namespace vantrel {

namespace {

struct BlockWrite {
    int block;
    const char *data;
};

void keepPending(SampleBuffer &buffer, const BlockWrite *extra)
{
    if (extra)
        buffer.pendingBlocks[extra->block] = QByteArray(extra->data, kBlockBytes);
}

// Writes the pending blocks and then `extra` through the held file; what fails stays or becomes pending.
Outcome writeInPlace(SampleBuffer &buffer, const BlockWrite *extra)
{
    Outcome all = Outcome::success();
    for (auto it = buffer.pendingBlocks.begin(); it != buffer.pendingBlocks.end();) {
        if (const Outcome written =
                buffer.file.write(qint64(it->first) * kBlockBytes, it->second.constData(), kBlockBytes);
            written.ok) {
            it = buffer.pendingBlocks.erase(it);
        } else {
            all = written;
            ++it;
        }
    }
    if (extra) {
        if (const Outcome written = buffer.file.write(qint64(extra->block) * kBlockBytes, extra->data, kBlockBytes);
            !written.ok) {
            keepPending(buffer, extra);
            all = written;
        }
    }
    return all;
}

// Every block logged so far (its pending copy, else the held file), then `extra`, into a new file that
// takes the name only once it holds them all, synced, so a rewrite that fails leaves the name as it was
// and one that succeeds is on the disk before the name leads to it. The new file is then the held one.
// Something at the name that is no file of ours to replace (a folder, a FIFO, a device) is left alone.
// The value is how many records could not be read back from the old file.
OutcomeOf<qint64> rewriteAtName(SampleBuffer &buffer, const BlockWrite *extra)
{
    SafeFileWriter file(buffer.filePath);
    if (const Outcome opened = file.open(); !opened.ok) {
        // Said as the first open of the file says it, which cannot tell what is in the way.
        return OutcomeOf<qint64>::failure(file.refusedTarget() ? notRegularFileReason() : opened.message);
    }
    qint64 missing = 0;
    BlockSource source(buffer);
    std::array<SampleRecord, kBlockRecords> records;
    for (int b = 0; b < buffer.BLOCK_COUNT; ++b) {
        // What the old file lost before the name went (cut short, a hole, records written over from
        // outside) is a hole here, so it is never read back as samples.
        source.read(b, records.data());
        for (SampleRecord &r : records)
            if (!isValidRecord(r)) {
                r = SampleRecord{};
                ++missing;
            }
        if (const Outcome written =
                file.writeAt(qint64(b) * kBlockBytes, reinterpret_cast<const char *>(records.data()), kBlockBytes);
            !written.ok)
            return OutcomeOf<qint64>::failure(written.message);
    }
    if (extra) {
        if (const Outcome written = file.writeAt(qint64(extra->block) * kBlockBytes, extra->data, kBlockBytes);
            !written.ok)
            return OutcomeOf<qint64>::failure(written.message);
    }
    const OutcomeOf<int> held = file.commitKeepingOpen();
    if (!held.ok)
        return OutcomeOf<qint64>::failure(held.message);
    buffer.file.adopt(held.value);
    buffer.pendingBlocks.clear();
    return OutcomeOf<qint64>::success(missing);
}

// The records in the file reach up to the first block still pending, or to all complete blocks.
void noteBlocksInFile(SampleBuffer &buffer, int completeBlocks)
{
    const qint64 upTo = buffer.pendingBlocks.empty() ? qint64(completeBlocks) * kBlockRecords
                                                     : qint64(buffer.pendingBlocks.begin()->first) * kBlockRecords;
    buffer.recordsInFile = std::max(buffer.recordsInFile, upTo);
}

// The record just stored, at its place. A failure here is not told: the block's own write, when it
// completes, writes it again and tells.
void writeRecordInPlace(SampleBuffer &buffer, qint64 sample, const SampleRecord &record)
{
    if (!buffer.file.isOpen() && !buffer.file.open(buffer.filePath).ok)
        return;
    if (buffer.file.write(sample * kRecordBytes, reinterpret_cast<const char *>(record.bytes.data()), kRecordBytes).ok
        && buffer.recordsInFile == sample)
        buffer.recordsInFile = sample + 1;
}

Outcome writeBlocks(SampleBuffer &buffer, const BlockWrite *extra, QString &notice)
{
    if (buffer.file.isOpen() && !buffer.file.isAt(buffer.filePath)) {
        const OutcomeOf<qint64> rewritten = rewriteAtName(buffer, extra);
        if (rewritten.ok) {
            notice = bufferRewrittenMessage(buffer.filePath, rewritten.value);
            return Outcome::success();
        }
        keepPending(buffer, extra);
        return rewritten;
    }
    if (!buffer.file.isOpen()) {
        if (const Outcome opened = buffer.file.open(buffer.filePath); !opened.ok) {
            keepPending(buffer, extra);
            return opened;
        }
    }
    return writeInPlace(buffer, extra);
}

}  // namespace

QString bufferFilePath(const QString &programDir)
{
    return ownFilePath(programDir, kBufferFileName);
}

StoreResult STORE_SAMPLE(SampleBuffer &buffer, const SampleRecord &record)
{
    StoreResult result;
    if (buffer.BUFFER_FULL || buffer.BLOCK_COUNT >= kBufferBlocks) {
        result.bufferFull = buffer.BUFFER_FULL = true;
        return result;
    }
    const int pos = std::clamp<int>(buffer.BLOCK_POS, 1, kBlockRecords);
    buffer.BLOCK_RECORDS[static_cast<std::size_t>(pos - 1)] = record;
    result.stored = true;
    if (!buffer.filePath.isEmpty())
        writeRecordInPlace(buffer, samplesLogged(buffer.BLOCK_COUNT, pos), record);
    buffer.BLOCK_POS = static_cast<std::int16_t>(pos + 1);

    if (buffer.BLOCK_POS > kBlockRecords) {
        buffer.BLOCK_POS = 1;
        const BlockWrite block{buffer.BLOCK_COUNT, reinterpret_cast<const char *>(buffer.BLOCK_RECORDS.data())};
        const Outcome written = writeBlocks(buffer, &block, result.rewriteNotice);
        result.blockWriteFailed = !written.ok;
        result.writeError = written.message;
        result.blockCompleted = true;
        ++buffer.BLOCK_COUNT;
        noteBlocksInFile(buffer, buffer.BLOCK_COUNT);
    }
    if (buffer.BLOCK_COUNT >= kBufferBlocks)
        result.bufferFull = buffer.BUFFER_FULL = true;
    return result;
}

BufferWrite writePendingBlocks(SampleBuffer &buffer)
{
    BufferWrite result;
    if (buffer.pendingBlocks.empty())
        return result;
    result.written = writeBlocks(buffer, nullptr, result.rewriteNotice);
    noteBlocksInFile(buffer, buffer.BLOCK_COUNT);
    return result;
}

BufferWrite writeWholeLog(SampleBuffer &buffer)
{
    BufferWrite result;
    Outcome &written = result.written;
    written = writeBlocks(buffer, nullptr, result.rewriteNotice);
    const int filled = std::clamp<int>(buffer.BLOCK_POS - 1, 0, kBlockRecords);
    if (written.ok && filled > 0 && buffer.BLOCK_COUNT < kBufferBlocks)
        written = buffer.file.write(qint64(buffer.BLOCK_COUNT) * kBlockBytes,
                                    reinterpret_cast<const char *>(buffer.BLOCK_RECORDS.data()),
                                    qint64(filled) * kRecordBytes);
    if (written.ok)
        written = buffer.file.truncate(buffer.samplesLogged() * kRecordBytes);
    if (written.ok)
        buffer.recordsInFile = buffer.samplesLogged();
    return result;
}

void clearSampleBuffer(SampleBuffer &buffer)
{
    buffer.BLOCK_POS = 1;
    buffer.BLOCK_COUNT = 0;
    buffer.BUFFER_FULL = false;
    buffer.pendingBlocks.clear();
    buffer.dates.clear();
    buffer.file.close();
    buffer.recordsInFile = 0;
}

QString blockWriteFailedMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write the sample buffer file %1 (%2). "
                          "The samples are kept in memory until they can be written.")
        .arg(path, reason);
}

OutcomeOf<QString> keepFileAtName(SampleBuffer &buffer)
{
    if (!buffer.file.isOpen() || buffer.file.isAt(buffer.filePath))
        return OutcomeOf<QString>::success(QString());
    const BlockWrite current{buffer.BLOCK_COUNT, reinterpret_cast<const char *>(buffer.BLOCK_RECORDS.data())};
    const OutcomeOf<qint64> rewritten = rewriteAtName(buffer, buffer.BUFFER_FULL ? nullptr : &current);
    if (!rewritten.ok)
        return OutcomeOf<QString>::failure(rewritten.message);
    // The current block was written whole: what lies past its last record is cut off again, so the file
    // ends where the records do.
    if (const Outcome cut = buffer.file.truncate(buffer.samplesLogged() * kRecordBytes); !cut.ok)
        return OutcomeOf<QString>::failure(cut.message);
    buffer.recordsInFile = buffer.samplesLogged();
    return OutcomeOf<QString>::success(bufferRewrittenMessage(buffer.filePath, rewritten.value));
}

QString bufferRewrittenMessage(const QString &path, qint64 missing)
{
    const QString what = QStringLiteral("The sample buffer file %1 was removed or replaced during the run. "
                                        "Every sample logged so far has been written to a new %1")
                             .arg(path);
    if (missing == 0)
        return what + QStringLiteral("; no sample was lost.");
    return what + QStringLiteral(", except %1 samples that could no longer be read from the old file.").arg(missing);
}

Outcome checkSampleBufferFile(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return Outcome::success();
    QFile file(path);
    if (const Outcome opened = openRegularFile(file, QIODevice::ReadOnly); !opened.ok)
        return opened;
    const qint64 size = file.size();
    if (size % kRecordBytes != 0)
        return Outcome::failure(
            QStringLiteral("its %1 bytes are no whole number of %2-byte records").arg(size).arg(kRecordBytes));
    if (size > kBufferSamples * kRecordBytes)
        return Outcome::failure(QStringLiteral("its %1 bytes are more than a full sample buffer holds").arg(size));
    static constexpr SampleRecord kHole{};
    std::array<SampleRecord, kBlockRecords> records;
    for (qint64 first = 0;; first += kBlockRecords) {
        const qint64 got = file.read(reinterpret_cast<char *>(records.data()), kBlockBytes);
        if (got < 0)
            return Outcome::failure(file.errorString());
        for (qint64 i = 0; i < got / kRecordBytes; ++i)
            if (records[size_t(i)] != kHole && !isValidRecord(records[size_t(i)]))
                return Outcome::failure(QStringLiteral("record %1 is no sample").arg(first + i + 1));
        if (got < kBlockBytes)
            return Outcome::success();
    }
}

}  // namespace vantrel
