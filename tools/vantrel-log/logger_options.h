#pragma once
// The command line of vantrel-log: what each option takes, the usage text, and the parse.
#include "platform/outcome.h"
#include "session/alarm_limits.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace vantrel {

enum class LogFormat { Text, Csv };

struct LoggerOptions {
    int comPort = 1;      // COM n, when no device path is given
    QString devicePath;   // --port with a device's path instead of COM n
    int periodMs = 1000;  // one of the rate menu's periods
    LogFormat format = LogFormat::Text;
    QString output;         // "" for standard output
    qint64 samples = 0;     // end after this many samples; 0 for no end
    qint64 durationMs = 0;  // end after this long; 0 for no end
    QString buffer;         // also keep the blocks in this file; "" for none
    // --take-over-lock: a lock of the buffer file that this computer cannot check (another computer's,
    // or one naming no process) is taken over instead of refused. A live copy's lock never is.
    bool takeOverLock = false;
    // --high, --low, --hysteresis and --on-alarm, for whatever function the meter is in; checked together
    // once the command line is read.
    FunctionLimits limits;
    QString dump;  // only write out the samples kept in this buffer file; "" to log
    // --meter N: log that meter as its window would, from its folder: its COMn links, and its BUFFER.SWP
    // as the buffer file. The meter is held from the start to the end, as a window holds it.
    std::optional<int> meter;

    // "COM1", or the device's path, for messages.
    QString portName() const;
};

struct LoggerCommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    LoggerOptions options;
    QString error;  // with UsageError: what was wrong, one line
};

// `arguments` without the program's name.
LoggerCommandLine parseLoggerCommandLine(const QStringList &arguments);

// "90s", "15m", "1.5h", "2d": the length in milliseconds; nothing for a number without its unit,
// zero, a negative length or one longer than ten years.
std::optional<qint64> parseDuration(const QString &text);

QString loggerUsage();

// Whether the files the options name may be used; when not, the failure's message is one line naming
// the file. Checked
// before anything is written: the output and the buffer file must be two files, neither may be one of
// the program's own files in `programDir` (BUFFER.SWP as the buffer file excepted) nor the buffer's
// lock, and an existing buffer file must be a sample buffer, so that a slip of -b for -o destroys nothing.
Outcome checkLoggerFiles(const LoggerOptions &options, const QString &programDir);

}  // namespace vantrel
