#include "datalog/block_source.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <cstring>

namespace vantrel {

int BlockSource::read(int block, SampleRecord *out)
{
    const auto pending = buffer_.pendingBlocks.find(block);
    if (pending != buffer_.pendingBlocks.end()) {
        std::memcpy(out, pending->second.constData(), kBlockBytes);
        return kBlockRecords;
    }
    if (block < 0)
        return 0;
    const qint64 got = buffer_.file.read(qint64(block) * kBlockBytes, reinterpret_cast<char *>(out), kBlockBytes);
    return got > 0 ? writtenRecords(out, int(got / kRecordBytes)) : 0;
}

Outcome forEachLoggedBlock(const SampleBuffer &buffer,
                           const std::function<Outcome(const SampleRecord *records, int count)> &take)
{
    BlockSource source(buffer);
    std::array<SampleRecord, kBlockRecords> records;
    for (int b = 0; b < buffer.BLOCK_COUNT; ++b) {
        if (source.read(b, records.data()) != kBlockRecords)
            return Outcome::failure(QStringLiteral("block %1 of the sample buffer file %2 could not be read whole.")
                                        .arg(b + 1)
                                        .arg(QDir::toNativeSeparators(buffer.filePath)));
        if (const Outcome taken = take(records.data(), kBlockRecords); !taken.ok)
            return taken;
    }
    return take(buffer.BLOCK_RECORDS.data(), std::clamp<int>(buffer.BLOCK_POS - 1, 0, kBlockRecords));
}

}  // namespace vantrel
