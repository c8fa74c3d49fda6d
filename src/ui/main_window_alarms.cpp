// The main window's side of the limits and alarms: the Limits dialog made on first use and what it
// keeps, and the session's alarms handed to the commands that show and sound them.
#include "ui/main_window.h"

#include "settings/limits_file.h"
#include "ui/alarm_commands.h"
#include "ui/limits_dialog.h"
#include "ui/menu_table.h"

#include <QAction>

namespace vantrel {

void MainWindow::editLimits()
{
    if (!limitsDialog_) {
        const auto commit = [this](const AlarmLimits &limits) {
            const Outcome saved = saveLimits(programDir_, limits);
            // Limits that could not be kept are not put in force either: what is checked is what the
            // next start of the program reads.
            if (saved.ok)
                session_->setLimits(limits);
            return saved;
        };
        limitsDialog_ = new LimitsDialog(*dialogs_, commit, this);
        // Window-modal: the help window stays usable beside it, the main window waits; a run goes on.
        limitsDialog_->setWindowModality(Qt::WindowModal);
        connect(limitsDialog_, &LimitsDialog::helpRequested, this, [this] {
            showHelpTopic(actions_.value(QStringLiteral("limits"))->property(kHelpTopicProperty).toInt());
        });
    }
    limitsDialog_->present(session_->limits(), session_->reading().FUNC_INDEX);
}

void MainWindow::showRunCommands(bool running)
{
    setRunCommands(running);
    if (running)
        alarmCommands_->runStarted();
}

void MainWindow::silenceAlarm()
{
    alarmCommands_->silence();
}

void MainWindow::showAlarms()
{
    alarmCommands_->showAlarmsWindow();
}

void MainWindow::setAlarmSoundForTest(AlarmSound *sound)
{
    alarmCommands_->setSoundForTest(sound);
}

void MainWindow::alarmStarted(const AlarmRecord &alarm)
{
    alarmCommands_->alarmStarted(alarm);
    showLargeAlarm();
}

void MainWindow::alarmEnded(const AlarmRecord &alarm)
{
    alarmCommands_->alarmEnded(alarm);
    showLargeAlarm();
}

void MainWindow::sampleLogged(const LoggedSample &, std::optional<RunEnd>)
{
    alarmCommands_->sampleLogged();
}

void MainWindow::alarmsCleared()
{
    alarmCommands_->alarmsCleared();
    showLargeAlarm();
}

void MainWindow::showAlarmCommandTrouble(const QString &text)
{
    alarmCommands_->commandTrouble(text);
}

}  // namespace vantrel
