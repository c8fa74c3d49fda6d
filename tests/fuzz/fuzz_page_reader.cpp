// libFuzzer target: the page reader over arbitrary BUFFER.SWP contents and lengths, from a real file
// and from the pending copies, every page up to the live one.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "datalog/block_source.h"
#include "datalog/page_reader.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));

    SampleBuffer buffer;
    buffer.filePath = bufferFilePath(dir.path());
    {
        QFile file(buffer.filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
            return 0;
    }
    if (!buffer.file.open(buffer.filePath).ok)
        return 0;
    // The counters may claim more blocks than the file holds.
    buffer.BLOCK_COUNT = std::int16_t(std::min<qint64>(kBufferBlocks - 1, qint64(size) / kBlockBytes + 1));
    buffer.BLOCK_POS = std::int16_t(size > 1 ? data[1] % (kBlockRecords + 1) + 1 : 1);
    if (size)
        std::memcpy(buffer.BLOCK_RECORDS.data(), data, std::min<size_t>(size, sizeof(buffer.BLOCK_RECORDS)));
    if (size > 2 && data[2] & 1)
        buffer.pendingBlocks[0] = contents.left(kBlockBytes).leftJustified(kBlockBytes, '\0');

    for (int b = 0; b <= buffer.BLOCK_COUNT + 1; ++b) {
        const LogPage page = readPage(buffer, b);
        if (page.records < 0 || page.records > kBlockRecords
            || (page.complete && b < buffer.BLOCK_COUNT && page.records != kBlockRecords))
            std::abort();
    }
    return 0;
}
