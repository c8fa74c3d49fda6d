/*
 * Shows an export's progress from inside the export's own loop: carryOn() records the position,
 * handles events when enough time has passed, and returns false once Cancel was pressed.
 */
#include "ui/export_progress_dialog.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>

namespace vantrel {

namespace {

constexpr int kSteps = 1000;

}  // namespace

ExportProgressDialog::ExportProgressDialog(QWidget &window, const QString &label) : window_(window), label_(label)
{
    started_.start();
    sinceEvents_.start();
}

ExportProgressDialog::~ExportProgressDialog()
{
    // The dialog is also a child of the window; if that deleted it first, the QPointer is null and
    // this does nothing.
    delete dialog_;
}

bool ExportProgressDialog::carryOn(qint64 done, qint64 total)
{
    done_ = done;
    total_ = total;
    if (sinceEvents_.elapsed() < kEventsEveryMs)
        return !(dialog_ && dialog_->wasCanceled());
    if (!dialog_ && started_.elapsed() >= kShowAfterMs) {
        dialog_ = new QProgressDialog(label_, QStringLiteral("Cancel"), 0, kSteps, &window_);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->show();
    }
    // With 512 of 2048 done the bar stands at 250 of 1000; a total of 0 leaves it at 0.
    if (dialog_)
        dialog_->setValue(total > 0 ? int(std::clamp<qint64>(done * kSteps / total, 0, kSteps)) : 0);
    // Before the dialog is up nothing holds the window's input back but this.
    QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Restarted after the events, so the time they took does not count towards the next interval.
    sinceEvents_.restart();
    return !(dialog_ && dialog_->wasCanceled());
}

}  // namespace vantrel
