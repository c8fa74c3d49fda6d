#pragma once
// Where the records of a complete block are read from: its pending copy in memory, else the buffer file.
#include <QFile>
#include <QIODevice>
#include <QString>

#include "datalog/sample_buffer.h"

// Reads up to 1000 records of block `block` from `device` at block × 8000; returns the whole records read.
int readBlockRecords(QIODevice &device, int block, SampleRecord *out);

class BlockSource {
public:
    explicit BlockSource(const SampleBuffer &buffer) : buffer_(buffer), file_(buffer.filePath) {}
    // Fills `out` with block `block` (0 <= block < BLOCK_COUNT); returns how many records could be had.
    // The file is opened at the first block that needs it and closed with the source.
    int read(int block, SampleRecord *out);

private:
    const SampleBuffer &buffer_;
    QFile file_;
};
