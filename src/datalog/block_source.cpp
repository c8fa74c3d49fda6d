#include "datalog/block_source.h"

#include <cstring>

namespace vantrel {

int readBlockRecords(QIODevice &device, int block, SampleRecord *out)
{
    if (block < 0 || !device.seek(qint64(block) * kBlockBytes))
        return 0;
    const qint64 got = device.read(reinterpret_cast<char *>(out), kBlockBytes);
    return got > 0 ? writtenRecords(out, int(got / kRecordBytes)) : 0;
}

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

}  // namespace vantrel
