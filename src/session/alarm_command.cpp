#include "session/alarm_command.h"

#include "datalog/csv_export.h"
#include "datalog/sample_text.h"

#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace vantrel {

AlarmCommand::AlarmCommand(AlarmCommandReport &report, QObject *parent) : QObject(parent), report_(report) {}

// A command still running when the program ends is ended with it, rather than left behind unowned: all
// of it, since a script's own children (a sleep, a mail being sent) would outlive the script otherwise.
AlarmCommand::~AlarmCommand()
{
    if (process_) {
        process_->disconnect(this);
        if (const qint64 pid = process_->processId(); pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        process_->kill();
        process_->waitForFinished(1000);
    }
}

QProcessEnvironment AlarmCommand::environmentFor(const AlarmRecord &alarm, QProcessEnvironment base)
{
    const auto &b = alarm.start.record.bytes;
    const QTime time(b[0] % 24, b[1] % 60, b[2] % 60);
    base.insert(QLatin1String(kAlarmValueVariable), csvValueText(alarm.start.record));
    base.insert(QLatin1String(kAlarmDisplayVariable), RECORD_VALUE_TEXT(alarm.start.record));
    base.insert(QLatin1String(kAlarmUnitVariable), alarm.unit);
    base.insert(QLatin1String(kAlarmLimitVariable), QString::number(alarm.limit.value, 'g', 15));
    base.insert(QLatin1String(kAlarmSideVariable),
                alarm.side == AlarmSide::High ? QStringLiteral("high") : QStringLiteral("low"));
    base.insert(QLatin1String(kAlarmTimeVariable), QDateTime(alarm.start.stamp.date, time).toString(Qt::ISODate));
    return base;
}

void AlarmCommand::start(const QStringList &command, const AlarmRecord &alarm)
{
    if (command.isEmpty() || command.front().isEmpty())
        return;
    if (process_) {
        if (!toldBusy_)
            report_.alarmCommandTrouble(
                QStringLiteral("the alarm command %1 is still running; it is not started again until it ends")
                    .arg(program_));
        toldBusy_ = true;
        return;
    }
    program_ = command.front();
    toldBusy_ = false;
    auto *process = new QProcess(this);
    process_ = process;
    process->setProgram(command.front());
    process->setArguments(command.mid(1));
    process->setProcessEnvironment(environmentFor(alarm, QProcessEnvironment::systemEnvironment()));
    // Its output is not ours: vantrel-log's standard output is the log itself.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A session of its own, so that what it starts can be ended with it; and no controlling terminal,
    // so that a terminal's Ctrl+C or hang-up reaches the program, which then ends it, and its writes to
    // the terminal are never stopped as those of a background job.
    process->setChildProcessModifier([] { ::setsid(); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (!toldStart_)
            report_.alarmCommandTrouble(
                QStringLiteral("the alarm command %1 cannot be started: %2").arg(program_, process->errorString()));
        toldStart_ = true;
        ended(process);
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        toldStart_ = false;
        if (status == QProcess::NormalExit && exitCode == 0) {
            toldExit_ = false;
        } else if (!toldExit_) {
            toldExit_ = true;
            report_.alarmCommandTrouble(
                status == QProcess::CrashExit
                    ? QStringLiteral("the alarm command %1 ended abnormally").arg(program_)
                    : QStringLiteral("the alarm command %1 ended with exit status %2").arg(program_).arg(exitCode));
        }
        ended(process);
    });
    process->start();
}

void AlarmCommand::ended(QProcess *process)
{
    if (process_ == process)
        process_ = nullptr;
    process->deleteLater();
}

}  // namespace vantrel
