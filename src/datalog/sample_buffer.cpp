#include "datalog/sample_buffer.h"

#include <QFile>
#include <algorithm>

namespace {

struct BlockWrite {
    int block;
    const char *data;
};

bool writeBlock(QFile &file, const BlockWrite &w)
{
    return file.seek(qint64(w.block) * kBlockBytes) && file.write(w.data, kBlockBytes) == kBlockBytes;
}

// Writes the pending blocks and then `extra` (if any) in one opening of the file; what fails stays
// or becomes pending. Unbuffered, so that a short write (disk full) shows at the write itself.
bool writeBlocks(SampleBuffer &buffer, const BlockWrite *extra)
{
    QFile file(buffer.filePath);
    const bool open = file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    bool allWritten = true;
    for (auto it = buffer.pendingBlocks.begin(); it != buffer.pendingBlocks.end();) {
        if (open && writeBlock(file, {it->first, it->second.constData()})) {
            it = buffer.pendingBlocks.erase(it);
        } else {
            allWritten = false;
            ++it;
        }
    }
    if (extra && !(open && writeBlock(file, *extra))) {
        buffer.pendingBlocks[extra->block] = QByteArray(extra->data, kBlockBytes);
        allWritten = false;
    }
    return allWritten;
}

} // namespace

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
        result.blockWriteFailed = !writeBlocks(buffer, &block);
        result.blockCompleted = true;
        ++buffer.BLOCK_COUNT;
    }
    if (buffer.BLOCK_COUNT >= kBufferBlocks)
        result.bufferFull = buffer.BUFFER_FULL = true;
    return result;
}

bool writePendingBlocks(SampleBuffer &buffer)
{
    return buffer.pendingBlocks.empty() || writeBlocks(buffer, nullptr);
}

void clearSampleBuffer(SampleBuffer &buffer)
{
    buffer.BLOCK_POS = 1;
    buffer.BLOCK_COUNT = 0;
    buffer.BUFFER_FULL = false;
    buffer.pendingBlocks.clear();
    buffer.dates.clear();
}

QString blockWriteFailedMessage(const QString &path)
{
    return QStringLiteral("Cannot write the sample buffer file %1. "
                          "The samples are kept in memory until they can be written.")
        .arg(path);
}
