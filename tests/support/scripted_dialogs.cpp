#include "scripted_dialogs.h"

MessageAnswer ScriptedDialogs::message(const MessageRequest &request)
{
    messages << request;
    ++openBoxes;
    mostOpenAtOnce = std::max(mostOpenAtOnce, openBoxes);
    if (whileOpen)
        whileOpen(request);
    --openBoxes;
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answers.isEmpty() ? MessageAnswer::No : answers.takeFirst();
}

QString ScriptedDialogs::saveFileName(const SaveRequest &request)
{
    saves << request;
    return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
}

bool ScriptedDialogs::print(QPrinter &, const PrintRequest &request, int &copies)
{
    prints << request;
    copies = printCopies;
    return printAnswers.isEmpty() ? false : printAnswers.takeFirst();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const MessageRequest &m : messages)
        out << m.text;
    return out;
}
