/*
 * Plays the user for code that asks through Dialogs, so no real box appears. Each request is
 * recorded first, then holdOpen() runs the test's hook, and only then is the answer taken from its
 * queue. A hook can therefore still fill the queue for the very box it runs in.
 */
#include "scripted_dialogs.h"

#include <QPrinter>

namespace vantrel {

MessageAnswer ScriptedDialogs::message(const MessageRequest &request)
{
    messages << request;
    holdOpen();
    // A notice leaves the answers queue untouched, so queued answers go to questions alone.
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answers.isEmpty() ? MessageAnswer::No : answers.takeFirst();
}

QString ScriptedDialogs::saveFileName(const SaveRequest &request)
{
    saves << request;
    holdOpen();
    // With no filter queued, "A;;B" leaves "A" selected.
    const QString filter =
        saveFilters.isEmpty() ? request.filter.section(QStringLiteral(";;"), 0, 0) : saveFilters.takeFirst();
    if (request.chosenFilter)
        *request.chosenFilter = filter;
    return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
}

bool ScriptedDialogs::print(QPrinter &printer, const PrintRequest &request, int &copies)
{
    prints << request;
    holdOpen();
    // Set on a cancel too, while the printer is changed only on acceptance.
    copies = printCopies;
    const bool accepted = printAnswers.isEmpty() ? false : printAnswers.takeFirst();
    if (accepted && !printFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        // A real dialog leaves its count on the printer too.
        printer.setCopyCount(printCopies);
    }
    return accepted;
}

void ScriptedDialogs::holdOpen()
{
    ++openBoxes;
    // A hook that opens a second box nests this call: the count reaches 2 here, then falls back to
    // 0.
    mostOpenAtOnce = std::max(mostOpenAtOnce, openBoxes);
    if (whileOpen)
        whileOpen();
    --openBoxes;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const MessageRequest &m : messages)
        out << m.text;
    return out;
}

}  // namespace vantrel
