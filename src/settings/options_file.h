#pragma once
// OPTIONS.CFG: the options that DEFAULT.CFG has no room for, beside it in the program's folder, read at
// start-up and written at exit with it. Text, one "name=value" line an option; a line it does not
// know is skipped, so a copy of the program reads the file of an older or a newer one.
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>

namespace vantrel {

// An options file is a few lines; anything longer is not one, and gives the defaults.
inline constexpr qint64 kOptionsFileMaxBytes = 16 * 1024;

struct ProgramOptions {
    bool timeOfDayAxis = false;  // the graph's X axis labelled with the time of day, not sample numbers
    friend bool operator==(const ProgramOptions &, const ProgramOptions &) = default;
};

QString optionsFilePath(const QString &programDir);

QByteArray optionsToBytes(const ProgramOptions &options);
ProgramOptions optionsFromBytes(const QByteArray &bytes);

// A missing, unreadable or foreign file gives the defaults and no message.
ProgramOptions loadOptions(const QString &programDir);
// Written whole or not at all through the program's one writer; the message says why not.
Outcome saveOptions(const QString &programDir, const ProgramOptions &options);

}  // namespace vantrel
