#pragma once
// Dialogs answered from queues the test fills, with every request recorded for checking its exact texts.
#include "platform/dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace vantrel {

class ScriptedDialogs final : public Dialogs {
public:
    // Answers in order; an empty queue answers No to a question and OK to a notice.
    QList<MessageAnswer> answers;
    QStringList saveNames;     // "" answers as a cancel; an empty queue cancels too
    QStringList saveFilters;   // the filter left selected with each name; an empty queue: the first one
    QList<bool> printAnswers;  // an empty queue cancels
    int printCopies = 1;
    QString printFile;  // when set, an accepted print dialog sends the printer to this PDF file

    // Runs while any box or dialog is "open", before it is answered: lets a test act inside the modal wait.
    std::function<void()> whileOpen;

    QList<MessageRequest> messages;
    QList<SaveRequest> saves;
    QList<PrintRequest> prints;
    int openBoxes = 0;       // boxes and dialogs open right now
    int mostOpenAtOnce = 0;  // the deepest stack of boxes seen

    MessageAnswer message(const MessageRequest &request) override;
    QString saveFileName(const SaveRequest &request) override;
    bool print(QPrinter &printer, const PrintRequest &request, int &copies) override;

    // The texts of every message so far, for a compact comparison.
    QStringList texts() const;

private:
    void holdOpen();
};

}  // namespace vantrel
