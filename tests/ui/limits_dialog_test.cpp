// "Limits...": refused fields told with their message and the dialog kept as it was; accepted ones
// handed on for every function at once; a failure to keep them told with the dialog left open.
#include "scripted_dialogs.h"
#include "ui/limits_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace vantrel;

namespace {

// Holds the dialog with its two collaborators: the scripted message boxes and the commit callback.
// Members are initialised in the order declared, so dialogs, committed and answer exist before the
// dialog that uses them, and they outlive it. The callback captures this, so a rig has to stay
// where it was built.
struct DialogRig {
    ScriptedDialogs dialogs;
    QList<AlarmLimits> committed;
    Outcome answer = Outcome::success();
    LimitsDialog dialog{dialogs, [this](const AlarmLimits &limits) {
                            // The limits are recorded before the answer is returned, so a commit
                            // that is told to fail is counted too. The answer is read at each
                            // call, which lets a test change it after the rig is built.
                            committed << limits;
                            return answer;
                        }};

    void ok() { dialog.buttons->button(QDialogButtonBox::Ok)->click(); }
    // Replaces all three fields; an empty string clears one.
    void type(const QString &high, const QString &low, const QString &hysteresis)
    {
        dialog.highEdit->setText(high);
        dialog.lowEdit->setText(low);
        dialog.hysteresisEdit->setText(hysteresis);
    }
};

}  // namespace

class LimitsDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Each row breaks one rule: a comma in the number, a low of 5.25 over a high of 4.75, and a
    // hysteresis of 1 where the span is only 5.25 - 4.75 = 0.5.
    void refusedFieldsKeepTheDialog_data()
    {
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("hysteresis");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "5,25"
                                      << ""
                                      << ""
                                      << "\"5,25\" is not a number. Type a value such as 10.5, 250m or 4.7K.";
        QTest::newRow("low above high") << "4.75"
                                        << "5.25"
                                        << ""
                                        << "The low limit is above the high limit.";
        QTest::newRow("hysteresis larger than the span")
            << "5.25"
            << "4.75"
            << "1"
            << "The hysteresis is larger than the span between the limits.";
    }
    // Refused at OK and at a change of function alike: the message, nothing kept, the fields and the
    // function as they were.
    void refusedFieldsKeepTheDialog()
    {
        QFETCH(QString, high);
        QFETCH(QString, low);
        QFETCH(QString, hysteresis);
        QFETCH(QString, message);
        DialogRig rig;
        // Starts on DcVolts so that selecting the Ohms row later is a real change of function.
        rig.dialog.present({}, FuncIndex::DcVolts);
        rig.type(high, low, hysteresis);

        rig.ok();
        QCOMPARE(rig.dialogs.texts(), QStringList{message});
        QCOMPARE(rig.dialogs.messages.last().icon, MessageIcon::Exclamation);
        QVERIFY(rig.committed.isEmpty());
        QVERIFY(rig.dialog.isVisible());

        // Rows are addressed by indexOf, so the list has to keep the functions in that order.
        rig.dialog.functionList->setCurrentRow(int(indexOf(FuncIndex::Ohms)));
        // The texts accumulate over the rig's life: one from OK and one from the attempted change.
        QCOMPARE(rig.dialogs.texts(), QStringList({message, message}));
        QCOMPARE(rig.dialog.shownFunction(), FuncIndex::DcVolts);
        // The list has already moved to the new row when the change is refused, so its selection
        // must be put back as well as the fields.
        QCOMPARE(rig.dialog.functionList->currentRow(), int(indexOf(FuncIndex::DcVolts)));
        QCOMPARE(rig.dialog.highEdit->text(), high);
        QCOMPARE(rig.dialog.hysteresisEdit->text(), hysteresis);
    }

    // Each function keeps its own fields while another is shown; OK hands them all on, with the
    // actions, and closes.
    void everyFunctionKeptAtOk()
    {
        DialogRig rig;
        AlarmLimits before;
        // Temperature is never selected in this test, so its limit shows that untouched functions
        // come through OK unchanged.
        before.functions[indexOf(FuncIndex::Temperature)] = makeFunctionLimits("", "-5", "").value;
        rig.dialog.present(before, FuncIndex::Ohms);
        QCOMPARE(rig.dialog.shownFunction(), FuncIndex::Ohms);
        QCOMPARE(rig.dialog.functionList->currentItem()->text(), QStringLiteral("Resistance"));

        rig.type("4.7K", "", "");
        // Leaving Ohms is what stores its 4.7K; OK is not pressed until both functions have been
        // filled in.
        rig.dialog.functionList->setCurrentRow(int(indexOf(FuncIndex::DcVolts)));
        rig.type("5.25", "4.75", "10m");
        rig.dialog.stopCheck->setChecked(true);
        rig.dialog.programEdit->setText(QStringLiteral("/usr/bin/alert"));
        // Each line becomes one argument: "a b" stays whole despite its space, and "$(x)" is kept
        // literally.
        rig.dialog.argumentsEdit->setPlainText(QStringLiteral("a b\n$(x)"));
        // Going back proves the round trip: the Ohms text returns as typed, and the stop box
        // ticked for DcVolts is clear here, since actions belong to a function.
        rig.dialog.functionList->setCurrentRow(int(indexOf(FuncIndex::Ohms)));
        QCOMPARE(rig.dialog.highEdit->text(), QStringLiteral("4.7K"));
        QVERIFY(!rig.dialog.stopCheck->isChecked());
        rig.ok();

        QVERIFY(rig.dialogs.messages.isEmpty());
        // One commit carries all functions together, not one for each function edited.
        QCOMPARE(rig.committed.size(), 1);
        // Built from the starting limits with only the two edited functions replaced, so the
        // comparison also catches a stray change to any other.
        AlarmLimits expected = before;
        expected.functions[indexOf(FuncIndex::Ohms)] = makeFunctionLimits("4.7K", "", "").value;
        FunctionLimits volts = makeFunctionLimits("5.25", "4.75", "10m").value;
        volts.stopRun = true;
        volts.command = {QStringLiteral("/usr/bin/alert"), QStringLiteral("a b"), QStringLiteral("$(x)")};
        expected.functions[indexOf(FuncIndex::DcVolts)] = volts;
        QCOMPARE(rig.committed.first(), expected);
        QVERIFY(!rig.dialog.isVisible());
    }

    void failureToKeepThemIsTold()
    {
        DialogRig rig;
        // Set before OK is clicked; the callback returns this outcome when the dialog commits.
        rig.answer = Outcome::failure(QStringLiteral("The limits could not be saved."));
        rig.dialog.present({}, FuncIndex::None);
        // With no function to start from, the dialog falls back to DcVolts.
        QCOMPARE(rig.dialog.shownFunction(), FuncIndex::DcVolts);
        rig.type("5", "", "");
        rig.ok();
        // The fields are valid here, so the only message is the one carried by the failed outcome,
        // and the typed value remains for another try.
        QCOMPARE(rig.dialogs.texts(), QStringList{"The limits could not be saved."});
        QVERIFY(rig.dialog.isVisible());
        QCOMPARE(rig.dialog.highEdit->text(), QStringLiteral("5"));
    }
};

QTEST_MAIN(LimitsDialogTest)
#include "limits_dialog_test.moc"
