#include "datalog/block_source.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vantrel {

namespace {

int keptRecords(qint64 got, SampleRecord *out)
{
    const int records = got > 0 ? int(got / kRecordBytes) : 0;
    std::fill(out + records, out + kBlockRecords, SampleRecord{});
    return records;
}

}  // namespace

int BlockSource::read(int block, SampleRecord *out)
{
    const auto pending = buffer_.pendingBlocks.find(block);
    if (pending != buffer_.pendingBlocks.end()) {
        std::memcpy(out, pending->second.constData(), kBlockBytes);
        return kBlockRecords;
    }
    if (block < 0)
        return keptRecords(0, out);
    return keptRecords(buffer_.file.read(qint64(block) * kBlockBytes, reinterpret_cast<char *>(out), kBlockBytes), out);
}

Outcome forEachRun(const SampleRecord *records, int count, qint64 first,
                   const std::function<Outcome(qint64 first, const SampleRecord *records, int count)> &take,
                   const std::function<Outcome(qint64 first, qint64 count)> &skip)
{
    for (int i = 0; i < count;) {
        const bool valid = isValidRecord(records[i]);
        int end = i + 1;
        while (end < count && isValidRecord(records[end]) == valid)
            ++end;
        const Outcome done = valid ? take(first + i, records + i, end - i) : skip(first + i, end - i);
        if (!done.ok)
            return done;
        i = end;
    }
    return Outcome::success();
}

Outcome forEachLoggedBlock(const SampleBuffer &buffer,
                           const std::function<Outcome(qint64 first, const SampleRecord *records, int count)> &take,
                           const std::function<Outcome(qint64 first, qint64 count)> &skip)
{
    // A run of records that are no samples is handed on once the next valid record, or the end, shows
    // where it stops.
    qint64 skipFirst = 0;
    qint64 skipCount = 0;
    const auto takeAfterSkip = [&](qint64 first, const SampleRecord *records, int count) {
        if (skipCount > 0) {
            const qint64 n = std::exchange(skipCount, 0);
            if (Outcome skipped = skip(skipFirst, n); !skipped.ok)
                return skipped;
        }
        return take(first, records, count);
    };
    const auto gatherSkip = [&](qint64 first, qint64 count) {
        if (skipCount == 0)
            skipFirst = first;
        skipCount += count;
        return Outcome::success();
    };
    BlockSource source(buffer);
    std::array<SampleRecord, kBlockRecords> records;
    for (int b = 0; b < buffer.BLOCK_COUNT; ++b) {
        source.read(b, records.data());
        if (Outcome done =
                forEachRun(records.data(), kBlockRecords, qint64(b) * kBlockRecords, takeAfterSkip, gatherSkip);
            !done.ok)
            return done;
    }
    // The current block as it stands now: a caller that lets the log go on between two runs (a window
    // handling its events) may complete it meanwhile, and its next records then fill the same array.
    const int current = std::clamp<int>(buffer.BLOCK_POS - 1, 0, kBlockRecords);
    std::copy_n(buffer.BLOCK_RECORDS.begin(), current, records.begin());
    if (Outcome done =
            forEachRun(records.data(), current, qint64(buffer.BLOCK_COUNT) * kBlockRecords, takeAfterSkip, gatherSkip);
        !done.ok)
        return done;
    return skipCount > 0 ? skip(skipFirst, skipCount) : Outcome::success();
}

}  // namespace vantrel
