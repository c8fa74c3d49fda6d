#pragma once
// The command an alarm runs: a program and its arguments started as they are, never through a shell,
// with the alarm in its environment, one at a time and never waited for.
#include "session/limit_crossing.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

class QProcess;

namespace vantrel {

// Where the runner's trouble is told. Each kind is told once, until the command next runs well. The
// text is a clause in lower case without a full stop ("the alarm command notify ended with exit status
// 1"), for a line after "warning: "; a front end that shows it alone makes it a sentence.
class AlarmCommandReport {
public:
    virtual ~AlarmCommandReport() = default;
    virtual void alarmCommandTrouble(const QString &text) = 0;
};

// The names of the environment variables a command is handed.
inline constexpr char kAlarmValueVariable[] = "VANTREL_VALUE";      // "5.261": base units; "" for an overload
inline constexpr char kAlarmDisplayVariable[] = "VANTREL_DISPLAY";  // "5.261" or " OF ", as the log shows it
inline constexpr char kAlarmUnitVariable[] = "VANTREL_UNIT";        // "V", the base unit
inline constexpr char kAlarmLimitVariable[] = "VANTREL_LIMIT";      // "5.25", base units
inline constexpr char kAlarmSideVariable[] = "VANTREL_SIDE";        // "high" or "low"
inline constexpr char kAlarmTimeVariable[] = "VANTREL_TIME";        // "2026-12-19T12:00:02", local time

class AlarmCommand final : public QObject {
    Q_OBJECT
public:
    AlarmCommand(AlarmCommandReport &report, QObject *parent);
    ~AlarmCommand() override;

    // Starts `command` (program first) for `alarm`. While the one started before still runs, no second
    // one is started and none is queued: an alarm that comes meanwhile is in the list and told as
    // always, and that it ran no command is told once for the command that runs.
    void start(const QStringList &command, const AlarmRecord &alarm);
    bool isRunning() const { return process_ != nullptr; }

    // The program's own environment with the alarm's variables set.
    static QProcessEnvironment environmentFor(const AlarmRecord &alarm, QProcessEnvironment base);

private:
    void ended(QProcess *process);

    AlarmCommandReport &report_;
    QProcess *process_ = nullptr;
    QString program_;
    bool toldStart_ = false;
    bool toldExit_ = false;
    bool toldBusy_ = false;
};

}  // namespace vantrel
