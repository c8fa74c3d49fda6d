#include "ui/export_commands.h"

#include "datalog/csv_export.h"
#include "datalog/export_target.h"
#include "graph/widgets/graph_image.h"
#include "graph/widgets/graph_widget.h"
#include "platform/safe_file_writer.h"
#include "session/alarm_csv.h"
#include "session/logging_session.h"
#include "ui/busy_pointer.h"
#include "ui/export_progress_dialog.h"

#include <QWidget>

namespace vantrel {

namespace {

// Runs an export to `target` under the busy pointer; a failure is told to the user here, for every
// export alike. A cancelled export fails with no message, and nothing is told. The temporaries an
// earlier write to the same file left when it was cut off go first; only one that stays is told.
template <typename Write> OutcomeOf<QString> reportedExport(Dialogs &dialogs, const QString &target, Write write)
{
    OutcomeOf<QString> result;
    Outcome cleared = Outcome::success();
    {
        BusyPointer busy;
        cleared = SafeFileWriter::removeLeftOvers(target);
        result = write();
    }
    if (!result.ok && !result.message.isEmpty())
        dialogs.message(notice(result.message, MessageIcon::Exclamation));
    if (!cleared.ok)
        dialogs.message(notice(cleared.message, MessageIcon::Exclamation));
    return result;
}

}  // namespace

void ExportCommands::SAVE_LOG()
{
    if (saveLogNeedsDialog(session_.textNames()))
        SAVE_LOG_AS();
    else
        writeTextLog();
}

void ExportCommands::SAVE_LOG_AS()
{
    if (chooseExportTarget(dialogs_, kTextExport, session_.textNames(), firstSaveFolder_, programDir_))
        writeTextLog();
}

void ExportCommands::writeTextLog()
{
    ExportCount count;
    const QString &target = session_.textNames().TEXT_FILE_NAME;
    const OutcomeOf<QString> result = reportedExport(dialogs_, target, [&] {
        ExportProgressDialog progress(window_, QStringLiteral("Saving the data log..."));
        return WRITE_TEXT_LOG(session_.buffer(), target, programDir_, &count, progress);
    });
    reportSkipped(count.skipped, target);
    if (result.ok) {
        session_.markSaved(count.records);
        showCaption_(result.value);
    }
}

void ExportCommands::exportCsv()
{
    TextExportNames &names = session_.csvNames();
    if (!chooseExportTarget(dialogs_, kCsvExport, names, firstSaveFolder_, programDir_))
        return;
    ExportCount count;
    const OutcomeOf<QString> result = reportedExport(dialogs_, names.TEXT_FILE_NAME, [&] {
        ExportProgressDialog progress(window_, QStringLiteral("Exporting CSV..."));
        return exportCsvLog(session_.buffer(), names.TEXT_FILE_NAME, programDir_, &count, progress);
    });
    reportSkipped(count.skipped, names.TEXT_FILE_NAME);
    // The whole log as it stood is in the file, as after a Save; the caption still names the text file.
    if (result.ok)
        session_.markSaved(count.records);
}

void ExportCommands::reportSkipped(qint64 skipped, const QString &target)
{
    if (skipped > 0)
        dialogs_.message(
            notice(skippedRecordsMessage(skipped, target, session_.buffer().filePath), MessageIcon::Exclamation));
}

void ExportCommands::saveGraphImage()
{
    const auto complete = [](const QString &chosen, const QString &filter) {
        return graphImageTarget(chosen, filter).fileName;
    };
    if (!chooseExportTarget(dialogs_, kGraphImageExport, imageNames_, firstSaveFolder_, programDir_, complete))
        return;
    const GraphImageTarget target = graphImageTarget(imageNames_.TEXT_FILE_NAME, QString());
    // A failure is told there; a saved image changes nothing else.
    (void)reportedExport(dialogs_, target.fileName, [&] {
        return writeExport(target.fileName, programDir_, kGraphImageExport, [&](SafeFileWriter &file) {
            const QByteArray bytes = graphImageBytes(graph_, target.format);
            if (bytes.isEmpty())
                return Outcome::failure(QStringLiteral("the graph could not be drawn into it."));
            return fileWriteOutcome(file.write(bytes));
        });
    });
}

void ExportCommands::saveAlarms()
{
    if (!chooseExportTarget(dialogs_, kAlarmsCsvExport, alarmsNames_, firstSaveFolder_, programDir_))
        return;
    // A failure is told there; the list is not the log, so nothing counts as saved.
    (void)reportedExport(dialogs_, alarmsNames_.TEXT_FILE_NAME,
                         [&] { return exportAlarmsCsv(session_.alarms(), alarmsNames_.TEXT_FILE_NAME, programDir_); });
}

}  // namespace vantrel
