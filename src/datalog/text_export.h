#pragma once
// Saving the whole log as a text file (WRITE_TEXT_LOG) and the small decisions of SAVE_LOG / SAVE_LOG_AS.
// The dialog and the messages are the window's; it shows the Outcome's message when a save fails.
#include <QString>
#include <functional>

#include "datalog/sample_buffer.h"
#include "platform/outcome.h"
#include "platform/program_version.h"

namespace vantrel {

class SafeFileWriter;

// How a long export goes, asked after each block: the window shows it and may stop it.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    // `done` of `total` samples are written (more may be logged meanwhile); false stops the export and
    // the target keeps what it had. The `done` of the last call of an export that succeeds is how many
    // samples its file holds: those logged during that call, or after it, are not in it.
    virtual bool carryOn(qint64 done, qint64 total) = 0;
    // Asked while the export waits for its bytes to reach the disk, as often as WriteBehind::kWaitMs;
    // false stops it as carryOn's false does.
    virtual bool waiting() { return true; }
};
// The progress of an export nobody watches: it always carries on.
ExportProgress &unwatchedExport();

struct TextExportNames {
    QString TEXT_FILE_NAME;    // full path of the text file chosen last
    QString TEXT_DIALOG_PATH;  // the same path, the dialog's initial location
};

// SAVE_LOG: true when it must run SAVE_LOG_AS (no name chosen yet), false to write TEXT_FILE_NAME.
bool saveLogNeedsDialog(const TextExportNames &names);

// One kind of export of the whole log: what its dialog shows, the suffix a bare name is given and what
// a refusal calls the file.
struct ExportKind {
    const char *title;   // the dialog's title
    const char *filter;  // the dialog's filter
    const char *suffix;  // added to a chosen name that has none, as a save dialog with a default suffix does
    const char *what;    // "Choose another name for <what>."
};
inline constexpr ExportKind kTextExport{"Save As", "*.txt", ".txt", "the text log"};

struct SaveAsDialog {
    QString title;            // "Save As"
    QString filter;           // "*.txt"
    QString initialLocation;  // TEXT_DIALOG_PATH, or the program's folder
};
SaveAsDialog saveAsDialog(const TextExportNames &names, const QString &programDir,
                          const ExportKind &kind = kTextExport);

// True when `chosen` points at a folder ("dir/", or an existing one) or at an existing device, FIFO or
// socket. A name completion leaves such a name as typed, so the refusal names what the user pointed at
// rather than a file of another name beside it.
bool namesNonFile(const QString &chosen);

// The name as it will be saved: "log" becomes "log.txt"; a name with a suffix of its own ("log.dat",
// "log.") stays as typed, and so do an existing folder, device, FIFO or socket, and "" (a cancel).
QString completeSuffix(const QString &chosen, const ExportKind &kind);

// Whether `target` can take an export of this kind at all; when it never can (one of the program's own
// files, or something that is not a regular file: a folder, a device, a FIFO, a socket), the failure's
// message is the save-failure message.
Outcome checkExportTarget(const QString &target, const QString &programDir, const ExportKind &kind);

// The overwrite question's text for a chosen name that exists.
QString replaceQuestionText(const QString &target);

// SAVE_LOG_AS step 4: false when the user cancelled (""), else both names take the chosen path.
bool acceptChosenName(TextExportNames &names, const QString &chosen);

// A write of an export's bytes as the save-failure message ends: ok, or "the file could not be written
// (<the system's reason>)."; a stop by the progress (exportStopped()) as it is.
Outcome fileWriteOutcome(const Outcome &written);

// The safe write every export goes through: refuses what checkExportTarget refuses, runs `body` on a
// temporary beside the target (its failure's message ends the save-failure message) and puts the file
// in place only when every byte was written and flushed. On success the value is the caption the window
// then shows, "<kProgramCaption> - <file>"; on failure the target keeps its old bytes, no temporary is
// left, the message says what went wrong, naming the file, and the caption is left alone. A body
// stopped by its progress (its failure's message is exportStopped()) leaves the target the same way and
// fails with no message: the user asked for it, and there is nothing to tell.
OutcomeOf<QString> writeExport(const QString &target, const QString &programDir, const ExportKind &kind,
                               const std::function<Outcome(SafeFileWriter &)> &body);

// The message of an export's body stopped by its progress.
const QString &exportStopped();
// What a WriteBehind of an export asks while the export waits for it: `progress`'s waiting(), a stop
// ending the wait with exportStopped().
Outcome exportWaiting(ExportProgress &progress);
// forEachLoggedBlock for an export: `progress` is asked after each run handed on, and a stop ends the
// walk with exportStopped().
Outcome forEachExportedBlock(const SampleBuffer &buffer, ExportProgress &progress,
                             const std::function<Outcome(qint64 first, const SampleRecord *records, int count)> &take,
                             const std::function<Outcome(qint64 first, qint64 count)> &skip);

// What an export of the log put into its file, told once the file is in place (all 0 after a failure).
struct ExportCount {
    // Every record handed on, samples and those that are no samples alike: how far into the log the
    // file reaches. A window lets the log go on during an export, so this, and not the log's length
    // afterwards, is what a save counts as saved.
    qint64 records = 0;
    // The records among them that are no samples; a line in the file marks each run of them.
    qint64 skipped = 0;
};

// Writes every record (complete blocks from the pending copies or the file, then the current block)
// as export lines with CR LF, Latin-1, through writeExport; the lines are written behind on a thread of
// their own while the next ones are made (WriteBehind). Each run of records that are no samples is
// one line skippedRecordsText(...) where it lies; `count`, when given, is set to what the file holds.
OutcomeOf<QString> WRITE_TEXT_LOG(const SampleBuffer &buffer, const QString &target, const QString &programDir,
                                  ExportCount *count = nullptr, ExportProgress &progress = unwatchedExport());

// The line of an export that stands where `count` records could not be read as samples:
// "-- 12 records of the sample buffer could not be read and are left out here --".
QString skippedRecordsText(qint64 count);

// The message after an export that left out `count` records: it names the file written and the buffer.
QString skippedRecordsMessage(qint64 count, const QString &target, const QString &bufferFile);

}  // namespace vantrel
