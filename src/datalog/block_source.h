#pragma once
// Where the records of a complete block are read from: its pending copy in memory, else the held
// buffer file. The name is never opened for reading: what it leads to may be no longer ours.
#include <QString>
#include <functional>

#include "datalog/sample_buffer.h"
#include "platform/outcome.h"

namespace vantrel {

class BlockSource {
public:
    explicit BlockSource(const SampleBuffer &buffer) : buffer_(buffer) {}
    // Fills `out` with block `block` (0 <= block < BLOCK_COUNT); returns how many records could be had.
    int read(int block, SampleRecord *out);

private:
    const SampleBuffer &buffer_;
};

// Hands every logged record to `take`, oldest first and a block at a time: each complete block from
// its pending copy or the file, then the current block so far (possibly none). Stops at the first
// complete block that cannot be read whole, or the first `take` that fails, with that failure; ok
// when every record was taken.
Outcome forEachLoggedBlock(const SampleBuffer &buffer,
                           const std::function<Outcome(const SampleRecord *records, int count)> &take);

}  // namespace vantrel
