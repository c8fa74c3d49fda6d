// The data log side of MAIN_FRM: the sampling timer's tick, paging, Clear memory and saving as text.
#include "ui/main_window.h"

#include <QFileInfo>

#include "datalog/log_sample.h"
#include "datalog/memory_bar.h"
#include "datalog/time_remaining.h"
#include "display/gauge_controller.h"
#include "display/lcd_panel.h"
#include "graph/graph_restart.h"
#include "graph/graph_widget.h"
#include "graph/plot_sample.h"
#include "meter/acquisition.h"
#include "meter/segments.h"
#include "meter/serial_link.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

namespace {

// Longer file work shows the busy pointer for as long as it runs.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace

void MainWindow::SAMPLE_TIMER_Timer()
{
    const TickOutcome tick = schedule_.tick(run_.NEW_READING, buffer_.BUFFER_FULL);
    if (tick.setInterval) {
        SAMPLE_TIMER.stop();
        SAMPLE_TIMER.start(tick.intervalMs);
    }
    if (!tick.logSample)
        return;

    const LogSampleResult logged = LOG_SAMPLE(logView_, buffer_, run_, reading_, tick.stamp, tick.stampText, tick.stampDate,
                                              PACK_DIGIT(reading_), sampling_.SAMPLE_PERIOD_MS,
                                              MEMORY_BAR->toolTip());
    if (logged.logged) {
        applyLogWindow(logged.window);
        if (logged.store.bufferFull) {
            acquisition_->endRun();
            applyMemoryBar({true, MEMORY_BAR->toolTip(), 0});
            tell(QStringLiteral("Vantrel"), QString::fromLatin1(kBufferFullMessage), MessageIcon::None);
        }
        applyMemoryBar(logged.memoryBar);
    }
    if (!run_.STOPPED) {
        if (const auto readouts = PLOT_SAMPLE(*GRAPH_CWGraph, reading_, run_, plotter_, scales_, graphMode_))
            applyReadouts(*readouts);
    }
    if (!logged.store.rewriteNotice.isEmpty())
        tell(QStringLiteral("Vantrel"), logged.store.rewriteNotice, MessageIcon::Information);
    if (logged.store.blockWriteFailed) {
        // The samples stay in memory, but a run that cannot reach its file must not go on unseen.
        // The sample is plotted first, so the graph shows what the log holds.
        STOP_ACQUISITION();
        tell(QStringLiteral("Vantrel"), blockWriteFailedMessage(buffer_.filePath, logged.store.writeError),
             MessageIcon::Exclamation);
    }
}

void MainWindow::applyLogWindow(const LogWindowUpdate &update)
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
        end.insertText(text);
        DATA_LOG_TXT->moveCursor(QTextCursor::End);
    }
    buttons_.value(QStringLiteral("CMD_PAGEUP"))->setEnabled(update.CMD_PAGEUP_enabled);
    buttons_.value(QStringLiteral("CMD_PAGEDOWN"))->setEnabled(update.CMD_PAGEDOWN_enabled);
}

void MainWindow::showTimeRemaining()
{
    applyMemoryBar(SHOW_TIME_REMAINING(buffer_.BLOCK_COUNT, buffer_.BLOCK_POS, buffer_.BUFFER_FULL,
                                       sampling_.SAMPLE_PERIOD_MS, MEMORY_BAR->toolTip()));
}

void MainWindow::applyMemoryBar(const MemoryBarUpdate &update)
{
    if (!update.changed)
        return;
    MEMORY_BAR->setToolTip(update.tooltip);
    MEMORY_BAR->setValue(update.pointer);
}

void MainWindow::PAGE_UP()
{
    BusyPointer busy;
    applyLogWindow(::PAGE_UP(logView_, buffer_));
}

void MainWindow::PAGE_DOWN()
{
    BusyPointer busy;
    applyLogWindow(::PAGE_DOWN(logView_, buffer_));
}

void MainWindow::CLEAR_MEMORY()
{
    const MessageAnswer answer = dialogs_->message(losingQuestion(QString::fromLatin1(kClearQuestion)));
    if (answer != MessageAnswer::Yes || exiting_)  // the program may have been ended while it asked
        return;
    unsaved_.reset();
    acquisition_->RESET_MINMAX();
    plotter_.GRAPH_EMPTY = true;
    DIGIT_FRAME->hide();
    gauge_->hideDial();

    const LogWindowUpdate cleared = clearDataLog(logView_, buffer_, exportNames_);
    setWindowTitle(QString::fromLatin1(kProgramCaption));

    run_.NEW_READING = false;
    frame_.resetFlags();

    // The port's input is put back as at Start; it is neither opened nor closed.
    link_->setThreshold(AcquisitionControl::kFirstThreshold);
    link_->discardInput();
    link_->setSettings(AcquisitionControl::kPortSettings);

    applyLogWindow(cleared);  // the window emptied, both page buttons off
    showTimeRemaining();
    clearGraphForClearMemory(*GRAPH_CWGraph, plotter_, scales_);
}

void MainWindow::SAVE_LOG()
{
    if (saveLogNeedsDialog(exportNames_))
        SAVE_LOG_AS();
    else
        writeTextLog();
}

void MainWindow::SAVE_LOG_AS()
{
    if (chooseExportTarget(kTextExport, exportNames_))
        writeTextLog();
}

bool MainWindow::chooseExportTarget(const ExportKind &kind, TextExportNames &names)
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
        const QString chosen = completeSuffix(dialogs_->saveFileName(request), kind);
        if (chosen.isEmpty())
            return false;
        const QString refusal = exportTargetRefusal(chosen, programDir_);
        if (!refusal.isEmpty()) {
            tell(QStringLiteral("Vantrel"), refusal, MessageIcon::Exclamation);
            return false;
        }
        if (QFileInfo::exists(chosen)
            && dialogs_->message({box.title, replaceQuestionText(chosen), MessageIcon::Exclamation,
                                  MessageButtons::YesNo, {}})
                   != MessageAnswer::Yes)
            continue;  // back to the dialog, as a save dialog does
        return acceptChosenName(names, chosen);
    }
}

void MainWindow::writeTextLog()
{
    ExportResult result;
    {
        BusyPointer busy;
        result = WRITE_TEXT_LOG(buffer_, exportNames_.TEXT_FILE_NAME, programDir_);
    }
    if (result.ok) {
        unsaved_.markSaved(buffer_);
        setWindowTitle(result.caption);
    }
    else
        tell(QStringLiteral("Vantrel"), result.message, MessageIcon::Exclamation);
}
