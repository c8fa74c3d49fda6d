#include "datalog/sample_buffer.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "datalog/block_source.h"
#include "platform/regular_file.h"
#include "platform/system_error.h"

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
bool writeInPlace(SampleBuffer &buffer, const BlockWrite *extra, QString &error)
{
    bool allWritten = true;
    for (auto it = buffer.pendingBlocks.begin(); it != buffer.pendingBlocks.end();) {
        if (buffer.file.write(qint64(it->first) * kBlockBytes, it->second.constData(), kBlockBytes, &error)) {
            it = buffer.pendingBlocks.erase(it);
        } else {
            allWritten = false;
            ++it;
        }
    }
    if (extra && !buffer.file.write(qint64(extra->block) * kBlockBytes, extra->data, kBlockBytes, &error)) {
        keepPending(buffer, extra);
        allWritten = false;
    }
    return allWritten;
}

// Every block logged so far (its pending copy, else the held file), then `extra`, into a new file that
// takes the name only once it holds them all, so a rewrite that fails leaves the name as it was.
// Something at the name that is no file of ours to replace (a folder, a FIFO, a device) is left alone.
bool rewriteAtName(SampleBuffer &buffer, const BlockWrite *extra, QString &error, qint64 &missing)
{
    const QByteArray name = QFile::encodeName(buffer.filePath);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        error = notRegularFileReason();
        return false;
    }
    QByteArray temp = name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = systemErrorText(errno);
        return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    bool ok = true;
    missing = 0;
    BlockSource source(buffer);
    std::array<SampleRecord, kBlockRecords> records;
    for (int b = 0; ok && b < buffer.BLOCK_COUNT; ++b) {
        // What the old file lost before the name went (cut short, a hole) stays a hole here too,
        // so it is never read back as samples.
        const int kept = source.read(b, records.data());
        std::fill(records.begin() + kept, records.end(), SampleRecord{});
        missing += kBlockRecords - kept;
        ok = writeAllAt(fd, qint64(b) * kBlockBytes, reinterpret_cast<const char *>(records.data()), kBlockBytes,
                        &error);
    }
    if (ok && extra)
        ok = writeAllAt(fd, qint64(extra->block) * kBlockBytes, extra->data, kBlockBytes, &error);
    if (ok && ::rename(temp.constData(), name.constData()) != 0) {
        error = systemErrorText(errno);
        ok = false;
    }
    if (!ok) {
        ::close(fd);
        ::unlink(temp.constData());
        return false;
    }
    buffer.file.adopt(fd);
    buffer.pendingBlocks.clear();
    return true;
}

bool writeBlocks(SampleBuffer &buffer, const BlockWrite *extra, QString &error, QString &notice)
{
    if (buffer.file.isOpen() && !buffer.file.isAt(buffer.filePath)) {
        qint64 missing = 0;
        if (rewriteAtName(buffer, extra, error, missing)) {
            notice = bufferRewrittenMessage(buffer.filePath, missing);
            return true;
        }
        keepPending(buffer, extra);
        return false;
    }
    if (!buffer.file.isOpen() && !buffer.file.open(buffer.filePath, &error)) {
        keepPending(buffer, extra);
        return false;
    }
    return writeInPlace(buffer, extra, error);
}

}  // namespace

QString bufferFilePath(const QString &programDir)
{
    return programDir + QLatin1Char('/') + QLatin1String(kBufferFileName);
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
    buffer.BLOCK_POS = static_cast<std::int16_t>(pos + 1);

    if (buffer.BLOCK_POS > kBlockRecords) {
        buffer.BLOCK_POS = 1;
        const BlockWrite block{buffer.BLOCK_COUNT, reinterpret_cast<const char *>(buffer.BLOCK_RECORDS.data())};
        result.blockWriteFailed = !writeBlocks(buffer, &block, result.writeError, result.rewriteNotice);
        result.blockCompleted = true;
        ++buffer.BLOCK_COUNT;
    }
    if (buffer.BLOCK_COUNT >= kBufferBlocks)
        result.bufferFull = buffer.BUFFER_FULL = true;
    return result;
}

bool writePendingBlocks(SampleBuffer &buffer, QString *writeError, QString *rewriteNotice)
{
    if (buffer.pendingBlocks.empty())
        return true;
    QString error, notice;
    const bool ok = writeBlocks(buffer, nullptr, error, notice);
    if (writeError)
        *writeError = error;
    if (rewriteNotice)
        *rewriteNotice = notice;
    return ok;
}

bool writeWholeLog(SampleBuffer &buffer, QString *writeError, QString *rewriteNotice)
{
    QString error, notice;
    bool ok = writeBlocks(buffer, nullptr, error, notice);
    const int filled = std::clamp<int>(buffer.BLOCK_POS - 1, 0, kBlockRecords);
    if (ok && filled > 0 && buffer.BLOCK_COUNT < kBufferBlocks)
        ok = buffer.file.write(qint64(buffer.BLOCK_COUNT) * kBlockBytes,
                               reinterpret_cast<const char *>(buffer.BLOCK_RECORDS.data()),
                               qint64(filled) * kRecordBytes, &error);
    if (ok)
        ok = buffer.file.truncate(buffer.samplesLogged() * kRecordBytes, &error);
    if (writeError)
        *writeError = error;
    if (rewriteNotice)
        *rewriteNotice = notice;
    return ok;
}

void clearSampleBuffer(SampleBuffer &buffer)
{
    buffer.BLOCK_POS = 1;
    buffer.BLOCK_COUNT = 0;
    buffer.BUFFER_FULL = false;
    buffer.pendingBlocks.clear();
    buffer.dates.clear();
    buffer.file.close();
}

QString blockWriteFailedMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write the sample buffer file %1 (%2). "
                          "The samples are kept in memory until they can be written.")
        .arg(path, reason);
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

QString notSampleBufferReason(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return {};
    QFile file(path);
    if (const Outcome opened = openRegularFile(file, QIODevice::ReadOnly); !opened.ok)
        return opened.message;
    const qint64 size = file.size();
    if (size % kRecordBytes != 0)
        return QStringLiteral("its %1 bytes are no whole number of %2-byte records").arg(size).arg(kRecordBytes);
    if (size > kBufferSamples * kRecordBytes)
        return QStringLiteral("its %1 bytes are more than a full sample buffer holds").arg(size);
    static constexpr SampleRecord kHole{};
    std::array<SampleRecord, kBlockRecords> records;
    for (qint64 first = 0;; first += kBlockRecords) {
        const qint64 got = file.read(reinterpret_cast<char *>(records.data()), kBlockBytes);
        if (got < 0)
            return file.errorString();
        for (qint64 i = 0; i < got / kRecordBytes; ++i)
            if (records[size_t(i)] != kHole && !isValidRecord(records[size_t(i)]))
                return QStringLiteral("record %1 is no sample").arg(first + i + 1);
        if (got < kBlockBytes)
            return {};
    }
}

int writtenRecords(const SampleRecord *records, int count)
{
    static constexpr SampleRecord kNever{};
    for (int i = 0; i < count; ++i)
        if (records[i] == kNever)
            return i;
    return count;
}

}  // namespace vantrel
