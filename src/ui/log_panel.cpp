#include "ui/log_panel.h"

#include "datalog/widgets/memory_bar.h"
#include "session/logging_session.h"
#include "ui/busy_pointer.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolButton>

namespace vantrel {

void LogPanel::showLogWindow(const LogWindowUpdate &update)
{
    if (update.clearWindow)
        w_.log->clear();
    if (!update.appendText.isEmpty()) {
        QString text = update.appendText;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Written through the document, so the caret is moved and the view scrolled only once a line,
        // wherever the user had clicked in the meantime.
        QTextCursor end(w_.log->document());
        end.movePosition(QTextCursor::End);
        const int firstNew = end.blockNumber();
        end.insertText(text);
        // Every line added moves every line shown, and the box repaints them all; a line keeps its
        // shaped glyphs instead of shaping its text again at each repaint (a page is 1000 short lines).
        for (QTextBlock b = w_.log->document()->findBlockByNumber(firstNew); b.isValid(); b = b.next())
            b.layout()->setCacheEnabled(true);
        w_.log->moveCursor(QTextCursor::End);
    }
    w_.pageUp->setEnabled(update.CMD_PAGEUP_enabled);
    w_.pageDown->setEnabled(update.CMD_PAGEDOWN_enabled);
}

void LogPanel::showMemoryBar(const MemoryBarUpdate &update)
{
    w_.memoryBar->setToolTip(update.tooltip);
    w_.memoryBar->setValue(update.pointer);
}

void LogPanel::onPageUp()
{
    BusyPointer busy;
    showLogWindow(session_.pageUp());
}

void LogPanel::onPageDown()
{
    BusyPointer busy;
    showLogWindow(session_.pageDown());
}

}  // namespace vantrel
