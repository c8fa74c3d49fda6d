#pragma once
// The sample buffer: the current block of 1000 records in memory, the complete blocks in BUFFER.SWP,
// and STORE_SAMPLE, which fills the one and writes the other.
//
// A block whose write fails is kept in pendingBlocks (where paging and the export read it) and is
// written again at every later block write until it succeeds; the counters advance as if it had been
// written, so every later block keeps its place in the file.
//
// Every record is also written at its place in the file as it is stored, so that a program that is
// killed leaves every logged sample in the file; the whole block is written again when it completes,
// which is where a failure is seen and reported.
//
// The file is held open from the first record written until Clear memory or exit. When the name stops
// leading to the held file (removed, replaced, moved away), the next block write puts every block
// afresh into a new file at the name, so what the user finds there is the whole log again.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <map>

#include "datalog/buffer_file.h"
#include "datalog/sample_dates.h"
#include "datalog/sample_record.h"
#include "meter/run_messages.h"
#include "platform/outcome.h"
#include "platform/program_files.h"

namespace vantrel {

inline constexpr int kBlockRecords = 1000;
inline constexpr int kBlockBytes = kBlockRecords * kRecordBytes;  // 8000
inline constexpr int kBufferBlocks = 432;
inline constexpr qint64 kBufferSamples = qint64(kBufferBlocks) * kBlockRecords;  // 432,000

// Records logged so far, complete blocks and the current one together.
constexpr qint64 samplesLogged(int blockCount, int blockPos)
{
    return qint64(blockCount) * kBlockRecords + blockPos - 1;
}

struct SampleBuffer {
    QString filePath;  // the program's folder + "/BUFFER.SWP" (bufferFilePath)
    std::array<SampleRecord, kBlockRecords> BLOCK_RECORDS{};
    std::int16_t BLOCK_POS = 1;    // 1-based position the next record takes; 1..BLOCK_POS-1 are filled
    std::int16_t BLOCK_COUNT = 0;  // complete blocks, 0..432
    bool BUFFER_FULL = false;
    // Complete blocks not yet in the file, by block number, 8000 bytes each. Empty in normal running.
    std::map<int, QByteArray> pendingBlocks;
    // The date of every sample's stamp, noted by LOG_SAMPLE; Clear memory empties it with the samples.
    SampleDates dates;
    BufferFile file;  // open from the first record written until Clear memory or exit
    // Records known to be in the file back to back from byte 0 (written, not yet synced): the most
    // that the record of the run may count.
    qint64 recordsInFile = 0;

    qint64 samplesLogged() const { return vantrel::samplesLogged(BLOCK_COUNT, BLOCK_POS); }
};

QString bufferFilePath(const QString &programDir);

struct StoreResult {
    bool stored = false;            // false only when the buffer was already full
    bool blockCompleted = false;    // this sample completed a block (BLOCK_COUNT advanced)
    bool blockWriteFailed = false;  // a block write failed: run STOP_ACQUISITION, show blockWriteFailedMessage
    bool bufferFull = false;        // the buffer just became full: run the full-buffer stop, show kBufferFullMessage
    QString writeError;             // with blockWriteFailed: why, for blockWriteFailedMessage
    QString rewriteNotice;          // not empty: the file was written afresh at its name; tell the user once
};

// Puts the record at BLOCK_POS; a completed block is written at BLOCK_COUNT × 8000 in one write of
// 8000 bytes (after any pending blocks) through the held file, which is never truncated.
StoreResult STORE_SAMPLE(SampleBuffer &buffer, const SampleRecord &record);

// A write of the buffer's blocks outside a tick: whether it was written, and the notice of a file that
// had to be made anew on the way, which is told even when a later step of the write failed.
struct BufferWrite {
    Outcome written = Outcome::success();  // a failure's message is the reason for blockWriteFailedMessage
    QString rewriteNotice;                 // as in StoreResult; empty when the file was not made anew
};

// Tries the pending blocks again now; written when none is left.
BufferWrite writePendingBlocks(SampleBuffer &buffer);

// The pending blocks, then the records of the current block so far at BLOCK_COUNT × 8000, and the file
// cut after them: when a logger without a window ends, the file holds every sample of its run and
// nothing left over from an older, longer one. The counters do not move. Written when all is.
BufferWrite writeWholeLog(SampleBuffer &buffer);

// When the buffer's name no longer leads to the file the run holds (removed or replaced from outside),
// every record logged so far, the current block's too, is written afresh at the name, and the new file
// is the held one from then on. The value is the notice to tell the user; "" when the name still leads
// to the held file or no file is held yet.
OutcomeOf<QString> keepFileAtName(SampleBuffer &buffer);

// CLEAR_MEMORY's buffer steps: BLOCK_POS 1, BLOCK_COUNT 0, BUFFER_FULL False, pending blocks and dates
// dropped, the held file closed. The file itself is not touched.
void clearSampleBuffer(SampleBuffer &buffer);

// "Cannot write the sample buffer file <path> (<reason>). The samples are kept in memory until they
// can be written."
QString blockWriteFailedMessage(const QString &path, const QString &reason);

// The notice after the file was written afresh; `missing` records could not be read back from the old one.
QString bufferRewrittenMessage(const QString &path, qint64 missing);

// Whether a run may write over what is at `path`: it may when nothing is at the name, or when it is a
// regular file of whole records, no larger than a full buffer, each of them a valid record or a hole of
// zeros. Else the failure's message says why it is no sample buffer and ends a sentence ("its 589312
// bytes are no whole number of records"). Read through the name without waiting on a FIFO or a device.
Outcome checkSampleBufferFile(const QString &path);

}  // namespace vantrel
