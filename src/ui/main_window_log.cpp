// The data log side of MAIN_FRM: the sampling timer's tick, paging, Clear memory and saving as text.
#include "ui/main_window.h"

#include "datalog/csv_export.h"
#include "datalog/sample_tick.h"
#include "datalog/time_remaining.h"
#include "datalog/widgets/memory_bar.h"
#include "display/widgets/gauge_controller.h"
#include "display/widgets/lcd_panel.h"
#include "graph/graph_restart.h"
#include "graph/plot_sample.h"
#include "graph/widgets/graph_image.h"
#include "graph/widgets/graph_widget.h"
#include "meter/acquisition.h"
#include "platform/safe_file_writer.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolButton>

namespace vantrel {

namespace {

// Longer file work shows the busy pointer for as long as it runs.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// Runs an export under the busy pointer; a failure is told to the user here, for every export alike.
template <typename Write> OutcomeOf<QString> reportedExport(Dialogs &dialogs, Write write)
{
    OutcomeOf<QString> result;
    {
        BusyPointer busy;
        result = write();
    }
    if (!result.ok)
        dialogs.message(notice(result.message, MessageIcon::Exclamation));
    return result;
}

}  // namespace

void MainWindow::showLogWindow(const LogWindowUpdate &update)
{
    if (update.clearWindow)
        DATA_LOG_TXT->clear();
    if (!update.appendText.isEmpty()) {
        QString text = update.appendText;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Written through the document, so the caret is moved and the view scrolled only once a line,
        // wherever the user had clicked in the meantime.
        QTextCursor end(DATA_LOG_TXT->document());
        end.movePosition(QTextCursor::End);
        const int firstNew = end.blockNumber();
        end.insertText(text);
        // Every line added moves every line shown, and the box repaints them all; a line keeps its
        // shaped glyphs instead of shaping its text again at each repaint (a page is 1000 short lines).
        for (QTextBlock b = DATA_LOG_TXT->document()->findBlockByNumber(firstNew); b.isValid(); b = b.next())
            b.layout()->setCacheEnabled(true);
        DATA_LOG_TXT->moveCursor(QTextCursor::End);
    }
    buttons_.value(QStringLiteral("CMD_PAGEUP"))->setEnabled(update.CMD_PAGEUP_enabled);
    buttons_.value(QStringLiteral("CMD_PAGEDOWN"))->setEnabled(update.CMD_PAGEDOWN_enabled);
}

void MainWindow::showMemoryBar(const MemoryBarUpdate &update)
{
    MEMORY_BAR->setToolTip(update.tooltip);
    MEMORY_BAR->setValue(update.pointer);
}

void MainWindow::onPageUp()
{
    BusyPointer busy;
    showLogWindow(session_->pageUp());
}

void MainWindow::onPageDown()
{
    BusyPointer busy;
    showLogWindow(session_->pageDown());
}

void MainWindow::CLEAR_MEMORY()
{
    session_->CLEAR_MEMORY();
}

void MainWindow::SAVE_LOG()
{
    if (saveLogNeedsDialog(session_->textNames()))
        SAVE_LOG_AS();
    else
        writeTextLog();
}

void MainWindow::SAVE_LOG_AS()
{
    if (chooseExportTarget(kTextExport, session_->textNames()))
        writeTextLog();
}

bool MainWindow::chooseExportTarget(const ExportKind &kind, TextExportNames &names, const NameCompletion &complete)
{
    for (;;) {
        const SaveAsDialog box = saveAsDialog(names, folders_.firstSaveFolder, kind);
        SaveRequest request;
        request.title = box.title;
        request.filter = box.filter;
        request.initialLocation = box.initialLocation;
        // The question is asked here, for the name with its suffix, which the dialog never sees.
        request.confirmOverwrite = false;
        request.pathMustExist = true;
        QString filter;
        request.chosenFilter = &filter;
        const QString answer = dialogs_->saveFileName(request);
        const QString chosen = answer.isEmpty() ? QString()
                               : complete       ? complete(answer, filter)
                                                : completeSuffix(answer, kind);
        if (chosen.isEmpty())
            return false;
        const QString refusal = exportTargetRefusal(chosen, programDir_, kind);
        if (!refusal.isEmpty()) {
            dialogs_->message(notice(refusal, MessageIcon::Exclamation));
            return false;
        }
        if (QFileInfo::exists(chosen)
            && dialogs_->message(
                   {box.title, replaceQuestionText(chosen), MessageIcon::Exclamation, MessageButtons::YesNo, {}})
                   != MessageAnswer::Yes)
            continue;  // back to the dialog, as a save dialog does
        return acceptChosenName(names, chosen);
    }
}

void MainWindow::writeTextLog()
{
    const OutcomeOf<QString> result = reportedExport(*dialogs_, [&] {
        return WRITE_TEXT_LOG(session_->buffer(), session_->textNames().TEXT_FILE_NAME, programDir_);
    });
    if (result.ok) {
        session_->markSaved();
        setWindowTitle(result.value);
    }
}

void MainWindow::exportCsv()
{
    TextExportNames &names = session_->csvNames();
    if (!chooseExportTarget(kCsvExport, names))
        return;
    const OutcomeOf<QString> result =
        reportedExport(*dialogs_, [&] { return exportCsvLog(session_->buffer(), names.TEXT_FILE_NAME, programDir_); });
    // The whole log is in the file, as after a Save; the caption still names the text file.
    if (result.ok)
        session_->markSaved();
}

void MainWindow::saveGraphImage()
{
    const auto complete = [](const QString &chosen, const QString &filter) {
        return graphImageTarget(chosen, filter).fileName;
    };
    if (!chooseExportTarget(kGraphImageExport, imageNames_, complete))
        return;
    const GraphImageTarget target = graphImageTarget(imageNames_.TEXT_FILE_NAME, QString());
    // A failure is told there; a saved image changes nothing else.
    (void)reportedExport(*dialogs_, [&] {
        return writeExport(target.fileName, programDir_, kGraphImageExport, [&](SafeFileWriter &file) -> QString {
            const QByteArray bytes = graphImageBytes(*GRAPH_CWGraph, target.format);
            if (bytes.isEmpty())
                return QStringLiteral("the graph could not be drawn into it.");
            if (!file.write(bytes))
                return QStringLiteral("the file could not be written (%1).").arg(file.errorString());
            return QString();
        });
    });
}

}  // namespace vantrel
