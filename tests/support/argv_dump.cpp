// A program an alarm command test runs: it writes its arguments, one a line, and the VANTREL_
// variables of its environment to the file named by ARGV_DUMP_FILE, then waits ARGV_DUMP_SLEEP_MS and
// exits with ARGV_DUMP_EXIT. No shell is in between, so what it writes is what it was given.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    const char *path = std::getenv("ARGV_DUMP_FILE");
    if (!path)
        return 3;
    std::FILE *out = std::fopen(path, "a");
    if (!out)
        return 4;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "arg:%s\n", argv[i]);
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "VANTREL_", 8) == 0)
            std::fprintf(out, "env:%s\n", *e);
    std::fprintf(out, "end\n");
    std::fclose(out);
    if (const char *ms = std::getenv("ARGV_DUMP_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    const char *code = std::getenv("ARGV_DUMP_EXIT");
    return code ? std::atoi(code) : 0;
}
