#pragma once
// "Limits...": the high and low limit, the hysteresis and the actions of each measuring function, typed
// as the program writes values. It only shows the fields: what they mean and what is refused is the
// session's (LimitsForm), and keeping them is the window's.
#include "platform/dialogs.h"
#include "platform/outcome.h"
#include "session/limits_form.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace vantrel {

class LimitsDialog final : public QDialog {
    Q_OBJECT
public:
    // Keeps the limits the user accepted (writes the file, hands them to the session); a failure is
    // told and the dialog stays open with the fields as they were.
    using Commit = std::function<Outcome(const AlarmLimits &)>;
    LimitsDialog(Dialogs &dialogs, Commit commit, QWidget *parent = nullptr);

    // The fields of `limits`, with `current` (the function the meter is in, if it is logged) chosen.
    void present(const AlarmLimits &limits, FuncIndex current);
    // Takes the fields as they are: tells the first refusal and shows its function, or commits and closes.
    void accept() override;
    // Shows another function's fields; refused, with its message, while the shown ones are refused.
    bool showFunction(FuncIndex function);
    FuncIndex shownFunction() const { return shown_; }

    QListWidget *functionList = nullptr;
    QLineEdit *highEdit = nullptr;
    QLineEdit *lowEdit = nullptr;
    QLineEdit *hysteresisEdit = nullptr;
    QCheckBox *stopCheck = nullptr;
    QLineEdit *programEdit = nullptr;
    QPlainTextEdit *argumentsEdit = nullptr;
    QDialogButtonBox *buttons = nullptr;

signals:
    void helpRequested();

private:
    LimitsForm formShown() const;
    void showForm(FuncIndex function);
    // The refusal of the fields shown, told; false when there is one.
    bool shownAccepted();

    Dialogs &dialogs_;
    Commit commit_;
    AlarmLimits before_;
    std::array<LimitsForm, kLimitFunctions> forms_{};
    FuncIndex shown_ = FuncIndex::DcVolts;
    QList<QLabel *> unitLabels_;
};

}  // namespace vantrel
