#pragma once
// The program's run, from the application object to the end of its event loop: main() is this and
// nothing more.
#include "platform/meter_lock.h"
#include "platform/program_files.h"

#include <functional>
#include <optional>

namespace vantrel {

class Dialogs;
class MainWindow;

// The folders this copy runs with, the folder for its files made. A folder it cannot spell is said,
// and then there are none: the program ends without logging.
std::optional<ProgramFolders> startUpFolders(const FolderBytes &given, Dialogs &dialogs);

// The meter this start runs, taken: the one asked for, or the first that is free. When none is taken,
// `status` is the program's exit status: 0 when the window of the meter asked for came to the front
// (bringForward, with the meter's folder, says whether it did), 1 when why not was said in a box.
struct MeterStart {
    MeterClaim claim;
    std::optional<int> status;
};
MeterStart startUpMeter(const ProgramFolders &folders, std::optional<int> wanted, Dialogs &dialogs,
                        const std::function<bool(const QString &meterDir)> &bringForward);

// shown: called once the window is shown, before the event loop starts (a test's driver starts a run there).
int runVantrel(int argc, char *argv[], const std::function<void(MainWindow &)> &shown = {});

}  // namespace vantrel
