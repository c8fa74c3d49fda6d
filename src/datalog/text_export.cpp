/*
 * Saves the sample log to a chosen file and holds the name checks that come before it. writeExport
 * is the frame: it checks the target, opens a SafeFileWriter, runs the caller's body and then
 * commits or cancels. WRITE_TEXT_LOG supplies a body that walks the buffer through
 * forEachExportedBlock and sends the lines through a WriteBehind. A stop travels up as an ordinary
 * failed Outcome carrying exportStopped(), and writeExport turns it into a failure with an empty
 * message.
 */
#include "datalog/text_export.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "datalog/block_source.h"
#include "datalog/buffer_lock.h"
#include "datalog/sample_text.h"
#include "platform/program_files.h"
#include "platform/safe_file_writer.h"
#include "platform/write_behind.h"

namespace vantrel {

namespace {

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

OutcomeOf<QString> failure(const QString &target, const QString &reason)
{
    // Both values go in through one arg() call, so a "%2" inside a file name stays as it is;
    // chained calls would substitute into it.
    return OutcomeOf<QString>::failure(
        QStringLiteral("Cannot save the data log to %1: %2").arg(nativeName(target), reason));
}

// The lines of `count` records, made straight into the chunk the writer takes next.
Outcome writeLines(WriteBehind &out, const SampleRecord *records, int count)
{
    // Room is asked for the longest possible lines, since writeExportLine checks no bounds: 100
    // records ask for 4800 bytes. filled() then tells the writer where the text really ends.
    const OutcomeOf<char *> room = out.room(qint64(count) * kMaxLineBytes);
    if (!room.ok)
        return room;
    char *end = room.value;
    for (int i = 0; i < count; ++i)
        end = writeExportLine(records[i], end);
    out.filled(end);
    return Outcome::success();
}

}  // namespace

ExportProgress &unwatchedExport()
{
    struct Unwatched final : ExportProgress {
        bool carryOn(qint64, qint64) override { return true; }
    };
    static Unwatched unwatched;
    return unwatched;
}

// Recognised by comparing message texts, so it must be handed on unchanged: wrapped in another
// sentence, a stop would be reported as an error.
const QString &exportStopped()
{
    // No message of the program begins with a control character.
    static const QString stopped = QStringLiteral("\x01stopped");
    return stopped;
}

Outcome exportWaiting(ExportProgress &progress)
{
    return progress.waiting() ? Outcome::success() : Outcome::failure(exportStopped());
}

Outcome forEachExportedBlock(const SampleBuffer &buffer, ExportProgress &progress,
                             const std::function<Outcome(qint64 first, const SampleRecord *records, int count)> &take,
                             const std::function<Outcome(qint64 first, qint64 count)> &skip)
{
    // BLOCK_POS counts from 1, so the open block holds one record less: 2 blocks and a position of
    // 5 give 2 * kBlockRecords + 4. The max keeps a position of 0 from lowering the total.
    const qint64 total = qint64(buffer.BLOCK_COUNT) * kBlockRecords + std::max(buffer.BLOCK_POS - 1, 0);
    // Records are numbered over the whole log, so the end of what was handed on is how far the export is.
    const auto asked = [&](Outcome handed, qint64 done) {
        // Progress is asked only after a successful hand-over, so a write error is never replaced
        // by a stop. The total is raised to `done` where needed, so progress never passes its end.
        if (handed.ok && !progress.carryOn(done, std::max(total, done)))
            handed = Outcome::failure(exportStopped());
        return handed;
    };
    return forEachLoggedBlock(
        buffer,
        [&](qint64 first, const SampleRecord *records, int count) {
            return asked(take(first, records, count), first + count);
        },
        [&](qint64 first, qint64 count) { return asked(skip(first, count), first + count); });
}

bool saveLogNeedsDialog(const TextExportNames &names)
{
    return names.TEXT_DIALOG_PATH.isEmpty() || names.TEXT_FILE_NAME.isEmpty();
}

SaveAsDialog saveAsDialog(const TextExportNames &names, const QString &programDir, const ExportKind &kind)
{
    return {QLatin1String(kind.title), QLatin1String(kind.filter),
            names.TEXT_DIALOG_PATH.isEmpty() ? programDir : names.TEXT_DIALOG_PATH};
}

// A path that does not exist yet counts as a file name, unless it ends in a slash.
bool namesNonFile(const QString &chosen)
{
    const QFileInfo info(chosen);
    return chosen.endsWith(QLatin1Char('/')) || (info.exists() && !info.isFile());
}

QString completeSuffix(const QString &chosen, const ExportKind &kind)
{
    if (chosen.isEmpty() || namesNonFile(chosen))
        return chosen;
    // Only the part after the last slash is searched, so a dot in a folder name does not count:
    // "/logs.d/run" gets the suffix, "/logs.d/run.txt" keeps its own.
    const QString name = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    // A leading dot names a hidden file, not a suffix.
    if (name.lastIndexOf(QLatin1Char('.')) > 0)
        return chosen;
    return chosen + QLatin1String(kind.suffix);
}

Outcome checkExportTarget(const QString &target, const QString &programDir, const ExportKind &kind)
{
    if (target.isEmpty())
        return failure(target, QStringLiteral("no file name was given."));
    if (isOwnFile(target, programDir))
        return failure(target, QStringLiteral("this is one of Vantrel's own files. Choose another name for %1.")
                                   .arg(QLatin1String(kind.what)));
    if (const Outcome node = SafeFileWriter::checkTarget(target); !node.ok)
        return failure(target, node.message + QStringLiteral(". Choose a file name."));
    return Outcome::success();
}

QString replaceQuestionText(const QString &target)
{
    return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(nativeName(target));
}

// Words an error so that it can follow the colon in failure()'s text. Success and the stop marker
// pass through untouched.
Outcome fileWriteOutcome(const Outcome &written)
{
    if (written.ok || written.message == exportStopped())
        return written;
    return Outcome::failure(QStringLiteral("the file could not be written (%1).").arg(written.message));
}

OutcomeOf<QString> writeExport(const QString &target, const QString &programDir, const ExportKind &kind,
                               const std::function<Outcome(SafeFileWriter &)> &body)
{
    if (const Outcome usable = checkExportTarget(target, programDir, kind); !usable.ok)
        return OutcomeOf<QString>::failure(usable.message);
    SafeFileWriter file(target);
    if (const Outcome opened = file.open(); !opened.ok) {
        return failure(target,
                       opened.message
                           + (file.refusedTarget() ? QStringLiteral(". Choose a file name.") : QStringLiteral(".")));
    }
    // The body's message is shown as it stands, so a body must word its own errors, as
    // WRITE_TEXT_LOG does with fileWriteOutcome. An empty message tells the caller that the export
    // was stopped and there is no error to show.
    if (const Outcome written = body(file); !written.ok) {
        file.cancel();
        return written.message == exportStopped() ? OutcomeOf<QString>::failure(QString())
                                                  : failure(target, written.message);
    }
    if (const Outcome committed = file.commit(); !committed.ok)
        return failure(target, fileWriteOutcome(committed).message);
    return OutcomeOf<QString>::success(QLatin1String(kProgramCaption) + QStringLiteral(" - ") + target);
}

// An empty choice leaves both names as they were. Any other fills both, after which
// saveLogNeedsDialog returns false.
bool acceptChosenName(TextExportNames &names, const QString &chosen)
{
    if (chosen.isEmpty())
        return false;
    names.TEXT_DIALOG_PATH = chosen;
    names.TEXT_FILE_NAME = chosen;
    return true;
}

OutcomeOf<QString> WRITE_TEXT_LOG(const SampleBuffer &buffer, const QString &target, const QString &programDir,
                                  ExportCount *count, ExportProgress &progress)
{
    ExportCount handed;
    OutcomeOf<QString> result = writeExport(target, programDir, kTextExport, [&](SafeFileWriter &file) {
        WriteBehind out(file, [&] { return exportWaiting(progress); });
        const Outcome lines = forEachExportedBlock(
            buffer, progress,
            [&](qint64 first, const SampleRecord *records, int n) {
                // Assigned, not added up: `first` counts over the whole log, so the sum includes
                // skipped records. 1000 records written and then 24 skipped give records 1024 and
                // skipped 24.
                handed.records = first + n;
                return fileWriteOutcome(writeLines(out, records, n));
            },
            [&](qint64 first, qint64 n) {
                handed.records = first + n;
                handed.skipped += n;
                return fileWriteOutcome(out.write(skippedRecordsText(n).toLatin1() + "\r\n"));
            });
        // finish() must have succeeded before the body reports success, because writeExport
        // commits right after it. When a block has failed, its own outcome is returned and
        // finish() is not called.
        return lines.ok ? fileWriteOutcome(out.finish()) : lines;
    });
    // The counts tell what was handed to the writer, not what reached a finished file, so a failed
    // or stopped export reports zeros.
    if (count)
        *count = result.ok ? handed : ExportCount{};
    return result;
}

QString skippedRecordsText(qint64 count)
{
    return count == 1 ? QStringLiteral("-- 1 record of the sample buffer could not be read and is left out here --")
                      : QStringLiteral("-- %1 records of the sample buffer could not be read and are left out here --")
                            .arg(count);
}

// The count is put into words first and then placed together with both paths in a single arg()
// call, which leaves percent signs in the paths alone.
QString skippedRecordsMessage(qint64 count, const QString &target, const QString &bufferFile)
{
    return QStringLiteral("%1 could not be read from the sample buffer file %2: they are left out of %3, and a "
                          "line in it marks each place where records are missing. Every other sample is in it.")
        .arg(count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count),
             QDir::toNativeSeparators(bufferFile), QDir::toNativeSeparators(target));
}

}  // namespace vantrel
