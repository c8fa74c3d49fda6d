#pragma once
// The dialogs as the user sees them: QMessageBox, QFileDialog and QPrintDialog, parented to the given window.
#include "platform/dialogs.h"

class QWidget;

namespace vantrel {

class WidgetDialogs final : public Dialogs {
public:
    explicit WidgetDialogs(QWidget *parent) : parent_(parent) {}
    MessageAnswer message(const MessageRequest &request) override;
    QString saveFileName(const SaveRequest &request) override;
    bool print(QPrinter &printer, const PrintRequest &request, int &copies) override;

    // The program is ending: what is open is closed as Escape closes it, and whatever is asked later is
    // answered so at once, unseen. A modal loop that opened now would hold the exit until someone came
    // to answer it, and nobody may be there: the signal that ends the program can come from a shutdown.
    void end();

private:
    QWidget *parent_;
    bool ended_ = false;
};

// Every dialog and box open in the program, closed as Escape closes it, so that the modal loops they
// run return to their callers.
void closeOpenDialogs();

}  // namespace vantrel
