#include "ui/program_options.h"

namespace vantrel {

ProgramCommandLine parseProgramCommandLine(const QStringList &arguments)
{
    ProgramCommandLine cl;
    bool help = false;
    bool version = false;
    for (const QString &arg : arguments) {
        if (arg == u"-h" || arg == u"--help") {
            help = true;
        } else if (arg == u"-V" || arg == u"--version") {
            version = true;
        } else {
            cl.action = ProgramCommandLine::Action::UsageError;
            cl.error = arg.startsWith(u'-') ? QStringLiteral("unknown option '%1'").arg(arg)
                                            : QStringLiteral("unexpected argument '%1'").arg(arg);
            return cl;
        }
    }
    if (help)
        cl.action = ProgramCommandLine::Action::Help;
    else if (version)
        cl.action = ProgramCommandLine::Action::Version;
    return cl;
}

QString programUsage()
{
    return QStringLiteral(
        "Usage: vantrel [OPTION]...\n"
        "Read, log and graph a K7-340 multimeter over its serial port, in a window.\n"
        "\n"
        "  -h, --help      show this help and exit\n"
        "  -V, --version   show the version and exit\n"
        "\n"
        "Everything else is chosen in the window: the port (Option, COM Port), the sampling rate and the\n"
        "plot options, which DEFAULT.CFG keeps from one run to the next. The program's folder (Help, About\n"
        "names it) holds BUFFER.SWP, DEFAULT.CFG and the links COM1 to COM4. The toolkit's own options,\n"
        "such as -platform offscreen, are taken as the toolkit takes them. vantrel-log logs without a\n"
        "window; vantrel-meter-sim plays a meter on a pseudo-terminal.\n"
        "\n"
        "Exit status: 0 when the program ends (Exit, or SIGTERM, SIGINT or SIGHUP); 2 for a usage error.\n");
}

}  // namespace vantrel
