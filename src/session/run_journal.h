#pragma once
// Keeps the record of a run beside its buffer file, so that a run cut off by a crash, a kill or a
// power cut can be taken up at the next start. The records themselves reach the file as they are
// stored (STORE_SAMPLE); here they are put on the disk at every completed block, at a new date and
// at least once a minute, and only then does the record of the run count them: it is never ahead of
// the records it describes.
#include "datalog/run_record.h"
#include "datalog/sample_buffer.h"
#include "platform/outcome.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <utility>

namespace vantrel {

// The longest a run logs without putting its records on the disk.
inline constexpr int kJournalSyncMs = 60'000;

class RunJournal {
public:
    explicit RunJournal(const QString &bufferFile);

    // A run begins logging into `buffer` (Start, or Clear memory during a run) on `today`. An empty
    // buffer cuts the file to nothing first, so that no record left over from an older run can pass for
    // one this run wrote after its record was last replaced; its record names `today` as the date of its
    // first sample until that sample names its own.
    Outcome beginRun(SampleBuffer &buffer, int periodMs, QDate today);
    // After a logged sample: the records go to the disk and the record is replaced when a block
    // completed, the sample began a new date, or a minute has passed since the last time.
    Outcome sampleLogged(SampleBuffer &buffer, int periodMs, bool blockCompleted, bool newDate);
    // The run stopped (Stop, the watchdog's No, a full buffer) or a run was taken up: the records go
    // to the disk and the record counts them. It still says the samples are to be taken up after a
    // crash: the buffer holds them until the program's own exit, and a crash after a Stop must not
    // lose them either.
    Outcome stopRun(SampleBuffer &buffer, int periodMs);
    // The program's own exit, or a buffer emptied or given up: the record says there is nothing to
    // take up at the next start.
    Outcome endRun(SampleBuffer &buffer, int periodMs);
    bool isRunning() const { return running_; }
    // What the last checkpoint has to tell the user beside its outcome: the buffer file written afresh at
    // its name, after it was removed or replaced from outside. Taken once.
    QString takeNotice() { return std::exchange(notice_, QString()); }

    const QString &path() const { return path_; }
    int syncs() const { return syncs_; }
    // Tests only: called after each sync of the buffer file and each replacement of the record, with
    // the path of the file that is now on the disk as it stands.
    std::function<void(const QString &file)> afterSync;
    // Tests only: called when the new record of the run is written beside its name, before it takes
    // the name's place.
    std::function<void()> beforeReplace;
    // A record left half written by a copy that was cut off while it replaced it: removed by the copy
    // that holds the buffer's lock, before it takes up the run.
    void removeLeftOvers() const;

private:
    Outcome checkpoint(SampleBuffer &buffer, int periodMs, bool ended);

    QDate startDate_;  // the date an empty buffer's run began on
    QString notice_;

    QString path_;
    bool running_ = false;
    bool uncut_ = false;    // the empty buffer's file could not be cut: this run's record is not replaced
    qint64 sinceSync_ = 0;  // samples logged since the last checkpoint
    QElapsedTimer lastSync_;
    int syncs_ = 0;
};

// "Cannot keep the record of the run in <path> (<reason>). After a crash, the samples logged from now on
// may not be recovered."
QString journalFailedMessage(const QString &path, const QString &reason);
// The reason of that message when BUFFER.SWP went from its name and cannot be put back there.
QString bufferGoneMessage(const QString &bufferFile, const QString &reason);
// The reason of that message when a new run cannot open and empty BUFFER.SWP.
QString bufferUnusableReason(const QString &bufferFile, const QString &reason);

}  // namespace vantrel
