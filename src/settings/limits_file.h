#pragma once
// LIMITS.CFG: the alarm limits of each function and their actions, beside DEFAULT.CFG in the program's
// folder. A text file, one line a function that has anything set:
//   function index, high, low, hysteresis, stop (0 or 1), then the command's program and arguments,
// separated by tabs, each field percent-encoded (UTF-8) so that a tab or a line end in an argument
// survives. A line that does not read as limits the dialog would accept is skipped.
#include "platform/outcome.h"
#include "session/alarm_limits.h"

#include <QByteArray>
#include <QString>

namespace vantrel {

// A limits file is a few lines; anything longer is not one, and gives no limits.
inline constexpr qint64 kLimitsFileMaxBytes = 64 * 1024;

QString limitsFilePath(const QString &programDir);

QByteArray limitsToBytes(const AlarmLimits &limits);
AlarmLimits limitsFromBytes(const QByteArray &bytes);

// A missing, unreadable or foreign file (not regular, too long, not text of ours) gives no limits and no
// message; the file is never created here.
AlarmLimits loadLimits(const QString &programDir);
// Written whole or not at all through the program's one writer; the message says why not.
Outcome saveLimits(const QString &programDir, const AlarmLimits &limits);

}  // namespace vantrel
