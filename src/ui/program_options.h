#pragma once
// The command line of the window: the program takes no options of its own beyond help and version;
// everything else is chosen in the window and kept in DEFAULT.CFG.
#include <QString>
#include <QStringList>

namespace vantrel {

struct ProgramCommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    QString error;  // with UsageError: what was wrong, one line
};

// `arguments` without the program's name and without the toolkit's own options (-platform, -style,
// ...), which the application object takes before this is asked.
ProgramCommandLine parseProgramCommandLine(const QStringList &arguments);

QString programUsage();

}  // namespace vantrel
