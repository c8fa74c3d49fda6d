#pragma once
// The command line of the window: which meter to open, help and version; everything else is chosen
// in the window and kept in the meter's DEFAULT.CFG.
#include <QString>
#include <QStringList>
#include <optional>

namespace vantrel {

struct ProgramCommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    QString error;             // with UsageError: what was wrong, one line
    std::optional<int> meter;  // --meter N; none: the first meter that is free
};

// `arguments` without the program's name and without the toolkit's own options (-platform, -style,
// ...), which the application object takes before this is asked.
ProgramCommandLine parseProgramCommandLine(const QStringList &arguments);

QString programUsage();

}  // namespace vantrel
