#pragma once
// Where the records of a complete block are read from: its pending copy in memory, else the held
// buffer file. The name is never opened for reading: what it leads to may be no longer ours.
//
// What is read back is judged record by record with isValidRecord: a record that STORE_SAMPLE could
// not have written (damaged from outside, a hole of zeros, a part missing from a file cut short) is
// never a sample. The readers carry every valid record and mark each run of the others where it lies.
#include <QString>
#include <functional>

#include "datalog/sample_buffer.h"
#include "platform/outcome.h"

namespace vantrel {

class BlockSource {
public:
    explicit BlockSource(const SampleBuffer &buffer) : buffer_(buffer) {}
    // Fills `out` with block `block` (0 <= block < BLOCK_COUNT), 1000 records, those the file does
    // not hold zeroed; returns how many could be read.
    int read(int block, SampleRecord *out);

private:
    const SampleBuffer &buffer_;
};

// Calls `take` for each run of valid records among `count` records and `skip` for each run of
// records that are no samples, in order, `first` being the index of `records[0]`; stops at the first
// call that fails, with that failure.
Outcome forEachRun(const SampleRecord *records, int count, qint64 first,
                   const std::function<Outcome(qint64 first, const SampleRecord *records, int count)> &take,
                   const std::function<Outcome(qint64 first, qint64 count)> &skip);

// Hands every logged record to `take` or `skip` as forEachRun does, oldest first: each complete
// block from its pending copy or the file, then the current block so far. Records are numbered from
// 0 over the whole log, so `first` is a sample number; a run of records that are no samples reaching
// from one block into the next is one run. Stops at the first call that fails, with that failure; ok
// when every record was handed on.
Outcome forEachLoggedBlock(const SampleBuffer &buffer,
                           const std::function<Outcome(qint64 first, const SampleRecord *records, int count)> &take,
                           const std::function<Outcome(qint64 first, qint64 count)> &skip);

}  // namespace vantrel
