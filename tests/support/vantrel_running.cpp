// The program itself, with Start pressed as soon as its window is shown: lets a test reach a real
// process in the middle of a run.
#include "ui/main_window.h"
#include "ui/program_main.h"

int main(int argc, char *argv[])
{
    return runVantrel(argc, argv, [](MainWindow &window) { window.START_ACQUISITION(); });
}
