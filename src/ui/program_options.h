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

// `arguments` less every option that the toolkit takes for its own on some platform, with its value, so
// that the command line can be judged before the application object looks for a display. It takes out
// more than the toolkit of any one platform does (-display where there is no X, an option whose value is
// missing), since what it leaves must be refused on every platform; what it takes out is judged once
// the application object has taken its own.
QStringList withoutToolkitOptions(const QStringList &arguments);

QString programUsage();

}  // namespace vantrel
