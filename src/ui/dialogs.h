#pragma once
// The dialogs as the user sees them: QMessageBox, QFileDialog and QPrintDialog, parented to the given window.
#include "platform/dialogs.h"

class QWidget;

class WidgetDialogs final : public Dialogs {
public:
    explicit WidgetDialogs(QWidget *parent) : parent_(parent) {}
    MessageAnswer message(const MessageRequest &request) override;
    QString saveFileName(const SaveRequest &request) override;
    bool print(QPrinter &printer, const PrintRequest &request, int &copies) override;

private:
    QWidget *parent_;
};
