/*
 * Turns the alarm events of a session into what the user sees and hears: the LCD colour, the limit
 * lines, the sound, the silence action and the list in the Alarms window. The start of an alarm
 * switches all of it on, and showNoAlarm() is the common way back for its end, a new run and
 * cleared memory. The sound, the Alarms window and the trouble box are each made only when first
 * needed, so the methods here test for them before use.
 */
#include "ui/alarm_commands.h"

#include "display/widgets/lcd_panel.h"
#include "graph/graph_control.h"
#include "platform/dialogs.h"
#include "session/logging_session.h"
#include "ui/alarm_sound.h"
#include "ui/alarms_window.h"
#include "ui/export_commands.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>

namespace vantrel {

namespace {

// The runner tells its trouble as a clause, which vantrel-log writes after "warning: "; a box of the
// window shows each as a sentence of its own.
QString troubleSentence(const QString &clause)
{
    QString sentence = clause;
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    if (!sentence.endsWith(u'.'))
        sentence += u'.';
    return sentence;
}

}  // namespace

AlarmCommands::AlarmCommands(const AlarmWidgets &widgets, LoggingSession &session, ExportCommands &exports,
                             QWidget &window)
    : widgets_(widgets), session_(session), exports_(exports), window_(window)
{
    widgets_.silence->setEnabled(false);
}

// Defined here, where AlarmSound is a complete type, because the unique_ptr member has to delete
// one.
AlarmCommands::~AlarmCommands() = default;

AlarmSound &AlarmCommands::sound()
{
    // A sound set from outside is used as it is and not owned; ownSound_ holds only the one made
    // here.
    if (!sound_) {
        ownSound_ = makeShippedAlarmSound();
        sound_ = ownSound_.get();
    }
    return *sound_;
}

void AlarmCommands::alarmStarted(const AlarmRecord &alarm)
{
    widgets_.lcd->setAlarm(true);
    // The lines are those of the alarm's own function, and a side without a limit is left unset.
    const FunctionLimits &limits = session_.limits().of(alarm.function);
    LimitLines lines;
    if (limits.high)
        lines.high = limits.high->value;
    if (limits.low)
        lines.low = limits.low->value;
    widgets_.graph->setLimitLines(lines);
    sound().start();
    widgets_.silence->setEnabled(true);
    // Set afresh by each alarm; runStarted() and silence() decide by it whether the whole display
    // goes.
    stoppedRunShown_ = alarm.stoppedRun;
    showList();
}

void AlarmCommands::alarmEnded(const AlarmRecord &)
{
    showNoAlarm();
    showList();
}

void AlarmCommands::showNoAlarm()
{
    widgets_.lcd->setAlarm(false);
    widgets_.graph->setLimitLines({});
    if (sound_)  // none is made to be stopped: a sound never made is not heard
        sound_->stop();
    widgets_.silence->setEnabled(false);
    stoppedRunShown_ = false;
}

void AlarmCommands::runStarted()
{
    // An alarm that did not stop its run is left alone here.
    if (stoppedRunShown_)
        showNoAlarm();
}

void AlarmCommands::alarmsCleared()
{
    showNoAlarm();
    showList();
}

void AlarmCommands::sampleLogged()
{
    if (session_.inAlarm())
        showList();
}

void AlarmCommands::silence()
{
    if (stoppedRunShown_) {
        showNoAlarm();
        return;
    }
    sound().stop();
    widgets_.silence->setEnabled(false);
}

void AlarmCommands::showList()
{
    if (alarmsWindow_)
        alarmsWindow_->showAlarms(session_.alarms());
}

void AlarmCommands::showAlarmsWindow()
{
    if (!alarmsWindow_) {
        alarmsWindow_ = new AlarmsWindow(&window_);
        if (widgets_.programTitle)
            alarmsWindow_->showProgramTitle(widgets_.programTitle());
        QObject::connect(alarmsWindow_, &AlarmsWindow::saveRequested, alarmsWindow_, [this] { exports_.saveAlarms(); });
        QObject::connect(alarmsWindow_, &AlarmsWindow::silenceRequested, alarmsWindow_, [this] { silence(); });
        QAction *silence = widgets_.silence;
        QPushButton *button = alarmsWindow_->silenceButton;
        // The button follows the action from now on, but changed() tells nothing of the state
        // before the connection, so the button is also set by hand at each opening.
        QObject::connect(silence, &QAction::changed, button,
                         [silence, button] { button->setEnabled(silence->isEnabled()); });
    }
    // showList() does nothing before the window exists, so alarms from before the first opening
    // are filled in here.
    showList();
    alarmsWindow_->silenceButton->setEnabled(widgets_.silence->isEnabled());
    alarmsWindow_->show();
    alarmsWindow_->raise();
    alarmsWindow_->activateWindow();
}

void AlarmCommands::showProgramTitle(const QString &programTitle)
{
    if (alarmsWindow_)
        alarmsWindow_->showProgramTitle(programTitle);
}

void AlarmCommands::commandTrouble(const QString &clause)
{
    const QString text = troubleSentence(clause);
    // The box deletes itself on closing and the QPointer then reads null, so the next trouble gets
    // a new box.
    if (troubleBox_) {
        troubleBox_->setText(troubleBox_->text() + u'\n' + text);
        return;
    }
    // Never exec(): the run logs on, and the box waits beside the window for its OK.
    troubleBox_ =
        new QMessageBox(QMessageBox::Warning, QString::fromLatin1(kMessageTitle), text, QMessageBox::Ok, &window_);
    troubleBox_->setObjectName(QStringLiteral("alarmCommandTrouble"));
    troubleBox_->setWindowModality(Qt::NonModal);
    troubleBox_->setAttribute(Qt::WA_DeleteOnClose);
    troubleBox_->show();
}

}  // namespace vantrel
