#pragma once
// A long export's progress as the window shows it: nothing for its first 100 ms, then a window-modal
// dialog with a bar and Cancel. Between blocks the window's events are handled, so it keeps repainting
// and the log goes on; until the dialog is up, input is held back, so nothing else starts meanwhile.
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include "datalog/text_export.h"

class QWidget;

namespace vantrel {

class ExportProgressDialog final : public ExportProgress {
public:
    ExportProgressDialog(QWidget &window, const QString &label);
    ~ExportProgressDialog() override;
    ExportProgressDialog(const ExportProgressDialog &) = delete;
    ExportProgressDialog &operator=(const ExportProgressDialog &) = delete;

    bool carryOn(qint64 done, qint64 total) override;
    // The same as the last carryOn while the disk takes the bytes: the window goes on and Cancel is heard.
    bool waiting() override { return carryOn(done_, total_); }

    // The longest the window goes without handling its events, and how long an export runs unseen.
    static constexpr int kEventsEveryMs = 25;
    static constexpr int kShowAfterMs = 100;

private:
    QWidget &window_;
    QString label_;
    QElapsedTimer started_;
    QElapsedTimer sinceEvents_;
    QPointer<QProgressDialog> dialog_;
    qint64 done_ = 0;  // what carryOn was told last
    qint64 total_ = 0;
};

}  // namespace vantrel
