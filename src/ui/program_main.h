#pragma once
// The program's run, from the application object to the end of its event loop: main() is this and
// nothing more.
#include <functional>

namespace vantrel {

class MainWindow;

// shown: called once the window is shown, before the event loop starts (a test's driver starts a run there).
int runVantrel(int argc, char *argv[], const std::function<void(MainWindow &)> &shown = {});

}  // namespace vantrel
