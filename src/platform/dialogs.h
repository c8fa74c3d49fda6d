#pragma once
// Every modal question, save dialog and print dialog of the program goes through here,
// so that tests answer them from a script and check their exact texts.
#include <QString>
#include <functional>
#include <utility>

class QPrinter;

namespace vantrel {

enum class MessageIcon { None, Information, Exclamation, Question, Critical };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// What may change in a question while it is open.
struct MessageUpdate {
    QString informative;
    MessageAnswer defaultAnswer = MessageAnswer::Yes;
};

struct MessageRequest {
    MessageRequest() = default;
    MessageRequest(QString title_, QString text_, MessageIcon icon_ = MessageIcon::None,
                   MessageButtons buttons_ = MessageButtons::Ok, QString detail_ = {})
        : title(std::move(title_)), text(std::move(text_)), icon(icon_), buttons(buttons_), detail(std::move(detail_))
    {}

    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QString detail;                                    // shown as the box's detailed text when not empty
    QString informative;                               // the box's informative text, under the question, when not empty
    MessageAnswer defaultAnswer = MessageAnswer::Yes;  // what Return answers to Yes and No
    // What a front end with nobody to ask answers (vantrel-log): the answer that gives up no sample and
    // overwrites and takes over nothing. No, unless the question says that Yes is that answer.
    MessageAnswer unattendedAnswer = MessageAnswer::No;
    // When set, asked again and again while the box is open, and the informative text and the default
    // follow it: what a question puts at stake can grow while it waits (the run logs on under it).
    std::function<MessageUpdate()> update;
};

// Every box of the program carries its name as the title; the meter's own warnings carry "Warning".
inline constexpr char kMessageTitle[] = "Vantrel";
inline constexpr char kWarningTitle[] = "Warning";

// The program's message with an OK button.
inline MessageRequest notice(const QString &text, MessageIcon icon = MessageIcon::None, const QString &detail = {})
{
    return {QString::fromLatin1(kMessageTitle), text, icon, MessageButtons::Ok, detail};
}

// The program's question, answered Yes or No.
inline MessageRequest question(const QString &text)
{
    return {QString::fromLatin1(kMessageTitle), text, MessageIcon::Question, MessageButtons::YesNo};
}

// A warning about the meter or the link: an exclamation with OK, or a question with Yes and No.
inline MessageRequest warning(const QString &text, MessageButtons buttons = MessageButtons::Ok)
{
    const MessageIcon icon = buttons == MessageButtons::YesNo ? MessageIcon::Question : MessageIcon::Exclamation;
    return {QString::fromLatin1(kWarningTitle), text, icon, buttons};
}

struct SaveRequest {
    QString title;
    QString filter;           // e.g. "*.txt"
    QString initialLocation;  // a folder or a file path
    bool confirmOverwrite = true;
    bool pathMustExist = true;
    // Where a dialog with several filters (";;" between them) puts the one left selected; may be null.
    QString *chosenFilter = nullptr;
};

struct PrintRequest {
    bool allowSelection = false;
    bool allowPrintToFile = false;
    bool allowCopies = true;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer message(const MessageRequest &request) = 0;
    // The chosen path, or "" when the user cancelled.
    virtual QString saveFileName(const SaveRequest &request) = 0;
    // Shows the print dialog for the printer; false when cancelled. The copy count chosen is returned in copies.
    virtual bool print(QPrinter &printer, const PrintRequest &request, int &copies) = 0;
};

}  // namespace vantrel
