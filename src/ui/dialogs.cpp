/*
 * Answers the program's questions with modal Qt dialogs: each call builds its dialog on the stack,
 * runs it and turns the result into the caller's terms. Dismissing a dialog gives the cautious
 * result: No, an empty file name, or false. Once end() has set ended_, the same results come back
 * without a dialog being built, so callers need no separate path for a program that is ending.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace vantrel {

namespace {

constexpr int kFollowIntervalMs = 250;  // how often an open box looks again at what it says

// There is no default case, so a value outside the list would also fall through to NoIcon, as None
// does.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Qt's own save dialog returns a name in a folder that does not exist; the program's dialog stays open
// and says so instead, so a save never starts towards a folder that is not there.
class SaveDialog final : public QFileDialog {
public:
    SaveDialog(QWidget *parent, const SaveRequest &request)
        : QFileDialog(parent, request.title, request.initialLocation, request.filter),
          pathMustExist_(request.pathMustExist)
    {}

    // Returning without calling the base class keeps the dialog open with the typed name still in
    // it. An existing folder is let through to the base class, since it is not a file name to be
    // checked.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (pathMustExist_ && !files.isEmpty()) {
            const QFileInfo chosen(files.constFirst());
            // For /data/new/log.txt with no /data/new, absoluteDir() does not exist and the
            // warning names /data/new.
            if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("The folder %1 does not exist.")
                                         .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool pathMustExist_;
};

}  // namespace

// Hidden dialogs are passed over, as they have no loop to end. reject() makes a dialog's exec()
// return something other than acceptance or Yes, which the callers here already treat as a
// refusal.
void closeOpenDialogs()
{
    // In any order: each loop is only told to end, and nested loops still return innermost first.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
}

void WidgetDialogs::end()
{
    // Set before the closing, so that a question raised because a dialog went away is already
    // answered unseen.
    ended_ = true;
    closeOpenDialogs();
}

MessageAnswer WidgetDialogs::message(const MessageRequest &request)
{
    // A Yes/No question gets No here even if its default answer is Yes: nobody has agreed to
    // anything.
    if (ended_)
        return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    QMessageBox box(boxIcon(request.icon), request.title, request.text, QMessageBox::NoButton, parent_);
    if (!request.detail.isEmpty())
        box.setDetailedText(request.detail);
    if (!request.informative.isEmpty())
        box.setInformativeText(request.informative);
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(request.defaultAnswer == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Declared after the box and so destroyed before it. The lambda holds box and request by
    // reference, which works because exec() does not return until the box is finished.
    QTimer follow;
    if (request.update) {
        follow.setInterval(kFollowIntervalMs);
        QObject::connect(&follow, &QTimer::timeout, &box, [&] {
            const MessageUpdate now = request.update();
            // Set only when it differs, so an unchanged text is not laid out again four times a
            // second.
            if (now.informative != box.informativeText())
                box.setInformativeText(now.informative);
            if (request.buttons == MessageButtons::YesNo) {
                // The answer that Enter gives can change while the box is open, so the default
                // button follows it.
                QAbstractButton *wanted =
                    box.button(now.defaultAnswer == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
                if (box.defaultButton() != wanted)
                    box.setDefaultButton(qobject_cast<QPushButton *>(wanted));
            }
        });
        follow.start();
    }
    const int answer = box.exec();
    // With a single button, Escape counts as Ok too.
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

QString WidgetDialogs::saveFileName(const SaveRequest &request)
{
    if (ended_)
        return QString();
    SaveDialog dialog(parent_, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Written only after a file was accepted; on a cancel the caller's value stays as it was. A
    // null pointer means the filter is not wanted.
    if (request.chosenFilter)
        *request.chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

bool WidgetDialogs::print(QPrinter &printer, const PrintRequest &request, int &copies)
{
    if (ended_)
        return false;
    QPrintDialog dialog(&printer, parent_);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
    if (request.allowSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    if (request.allowPrintToFile)
        options |= QAbstractPrintDialog::PrintToFile;
    if (request.allowCopies)
        options |= QAbstractPrintDialog::PrintCollateCopies;
    // Replaces the whole set of options, so whatever the request does not allow is switched off,
    // including Qt's defaults.
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog has put the user's choices into the printer by now. After a refusal copies is
    // left untouched.
    copies = printer.copyCount();
    return true;
}

}  // namespace vantrel
