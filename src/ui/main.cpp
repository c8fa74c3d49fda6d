#include "ui/program_main.h"

#include <csignal>

using namespace vantrel;

int main(int argc, char *argv[])
{
    // A file size limit then fails the write (and the save says so) instead of killing a run of days.
    std::signal(SIGXFSZ, SIG_IGN);
    return runVantrel(argc, argv);
}
