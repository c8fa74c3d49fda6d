/*
 * Edits the limits of several functions through a single set of fields. forms_ keeps the typed
 * text by function, and the fields show the one named by shown_. present() fills forms_ from the
 * limits; choosing another function takes the fields back into forms_, checks them and then loads
 * the next form. accept() checks the shown form, turns every form into limits and hands them to
 * commit_, so nothing leaves the dialog before that call.
 */
#include "ui/limits_dialog.h"

#include "meter/decode_reading.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Row i of the list stands for FuncIndex(i), because the constructor adds the names in that order;
// row 0 is FuncIndex(0). Sorting the list would break this.
constexpr FuncIndex functionAt(int row)
{
    return FuncIndex(row);
}

QLineEdit *valueEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(QStringLiteral("none"));
    return edit;
}

}  // namespace

LimitsDialog::LimitsDialog(Dialogs &dialogs, Commit commit, QWidget *parent)
    : QDialog(parent), dialogs_(dialogs), commit_(std::move(commit))
{
    setObjectName(QStringLiteral("limitsDialog"));
    setWindowTitle(QStringLiteral("Limits"));

    functionList = new QListWidget(this);
    functionList->setObjectName(QStringLiteral("functionList"));
    for (std::size_t i = 0; i < kLimitFunctions; ++i)
        functionList->addItem(limitFunctionName(FuncIndex(i)));

    highEdit = valueEdit(this, "highEdit");
    lowEdit = valueEdit(this, "lowEdit");
    hysteresisEdit = valueEdit(this, "hysteresisEdit");
    hysteresisEdit->setPlaceholderText(QStringLiteral("0"));
    stopCheck = new QCheckBox(QStringLiteral("&Stop the run, as Stop does (the samples are kept)"), this);
    stopCheck->setObjectName(QStringLiteral("stopCheck"));
    programEdit = new QLineEdit(this);
    programEdit->setObjectName(QStringLiteral("programEdit"));
    programEdit->setPlaceholderText(QStringLiteral("none"));
    argumentsEdit = new QPlainTextEdit(this);
    argumentsEdit->setObjectName(QStringLiteral("argumentsEdit"));
    argumentsEdit->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    const auto withUnit = [this](QLineEdit *edit) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        auto *unit = new QLabel(this);
        // Keeps room for a unit as wide as "ohm AC", so the fields do not shift when showForm()
        // writes another unit up to that width.
        unit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("ohm AC")));
        unitLabels_ << unit;
        row->addWidget(unit);
        return row;
    };
    // Each label's access key moves to its field.
    const auto label = [this](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label("&High limit:", highEdit), withUnit(highEdit));
    form->addRow(label("&Low limit:", lowEdit), withUnit(lowEdit));
    form->addRow(label("H&ysteresis:", hysteresisEdit), withUnit(hysteresisEdit));
    auto *typed = new QLabel(
        QStringLiteral("Values in the function's unit, with a prefix as the program writes them: 10.5, 250m, 4.7K."),
        this);
    typed->setWordWrap(true);
    form->addRow(typed);
    form->addRow(QStringLiteral("At an alarm:"), stopCheck);
    form->addRow(label("&Run program:", programEdit), programEdit);
    form->addRow(label("&Arguments, one a line:", argumentsEdit), argumentsEdit);
    auto *environment = new QLabel(
        QStringLiteral("The program is started without a shell, one at a time, with VANTREL_VALUE, VANTREL_DISPLAY, "
                       "VANTREL_UNIT, VANTREL_LIMIT, VANTREL_SIDE and VANTREL_TIME in its environment."),
        this);
    environment->setWordWrap(true);
    form->addRow(environment);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &LimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LimitsDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &LimitsDialog::helpRequested);

    auto *sides = new QHBoxLayout;
    sides->addWidget(functionList, 1);
    sides->addLayout(form, 3);
    auto *all = new QVBoxLayout(this);
    all->addLayout(sides);
    all->addWidget(buttons);

    // Row -1 means no row is chosen. The comparison with shown_ keeps a row that is already on
    // screen from being checked and loaded again.
    connect(functionList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && functionAt(row) != shown_)
            showFunction(functionAt(row));
    });
}

void LimitsDialog::present(const AlarmLimits &limits, FuncIndex current)
{
    // Kept unchanged while the dialog is open: limitsFromForm() is given a function's former
    // limits along with its typed text.
    before_ = limits;
    for (std::size_t i = 0; i < kLimitFunctions; ++i)
        forms_[i] = limitsForm(limits.functions[i]);
    // Calls showForm(), not showFunction(): the fields still hold text from the time before and
    // must not be taken into the forms just filled.
    showForm(isMeasuredFunction(current) ? current : FuncIndex::DcVolts);
    highEdit->setFocus();
    show();
    raise();
    activateWindow();
}

LimitsForm LimitsDialog::formShown() const
{
    return {highEdit->text(),       lowEdit->text(),     hysteresisEdit->text(),
            stopCheck->isChecked(), programEdit->text(), argumentsEdit->toPlainText()};
}

void LimitsDialog::showForm(FuncIndex function)
{
    shown_ = function;
    const LimitsForm &f = forms_[indexOf(function)];
    highEdit->setText(f.high);
    lowEdit->setText(f.low);
    hysteresisEdit->setText(f.hysteresis);
    stopCheck->setChecked(f.stopRun);
    programEdit->setText(f.program);
    argumentsEdit->setPlainText(f.arguments);
    // A temperature's limits hold in the unit the meter shows, which its button changes.
    const QString unitText = function == FuncIndex::Temperature
                                 ? kCelsiusUnit.toString() + u'/' + kFahrenheitUnit.toString()
                                 : baseUnitOf(function);
    for (QLabel *unit : unitLabels_)
        unit->setText(unitText);
    // Moving the row here is the program's doing; unblocked, it would signal a choice of the user.
    const QSignalBlocker quiet(functionList);
    functionList->setCurrentRow(int(indexOf(function)));
}

bool LimitsDialog::shownAccepted()
{
    // Stored before the check, so refused text is kept too: showForm(shown_) then brings back just
    // what was typed.
    forms_[indexOf(shown_)] = formShown();
    const OutcomeOf<FunctionLimits> checked = limitsFromForm(forms_[indexOf(shown_)], before_.of(shown_));
    if (checked.ok)
        return true;
    dialogs_.message(notice(checked.message, MessageIcon::Exclamation));
    return false;
}

// Say function 0 is shown with a refused high limit and the user clicks row 2, a measuring
// function: the list has moved to 2 already, shownAccepted() tells the refusal, and
// showForm(shown_) sets the row back to 0. With accepted fields the form of function 2 is loaded
// and shown_ becomes 2.
bool LimitsDialog::showFunction(FuncIndex function)
{
    if (!isMeasuredFunction(function))
        return false;
    if (!shownAccepted()) {
        showForm(shown_);  // the list goes back to the function whose fields are refused
        return false;
    }
    showForm(function);
    return true;
}

void LimitsDialog::accept()
{
    if (!shownAccepted())
        return;
    // The other forms passed the check when their function was left, or are still as present()
    // made them, so the loop takes .value without looking at ok.
    AlarmLimits limits;
    for (std::size_t i = 0; i < kLimitFunctions; ++i)
        limits.functions[i] = limitsFromForm(forms_[i], before_.functions[i]).value;
    if (const Outcome kept = commit_(limits); !kept.ok) {
        dialogs_.message(notice(kept.message, MessageIcon::Exclamation));
        return;
    }
    QDialog::accept();
}

}  // namespace vantrel
