#pragma once
// The program's run, from the application object to the end of its event loop: main() is this and
// nothing more.
#include "platform/program_files.h"

#include <functional>
#include <optional>

namespace vantrel {

class Dialogs;
class MainWindow;

// The folders this copy runs with, the folder for its files made. A folder it cannot spell is said,
// and then there are none: the program ends without logging.
std::optional<ProgramFolders> startUpFolders(const FolderBytes &given, Dialogs &dialogs);

// shown: called once the window is shown, before the event loop starts (a test's driver starts a run there).
int runVantrel(int argc, char *argv[], const std::function<void(MainWindow &)> &shown = {});

}  // namespace vantrel
