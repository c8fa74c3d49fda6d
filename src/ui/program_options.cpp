/*
 * Sorts the command line into one of four outcomes: run, help, version, or a refusal with a
 * one-line reason. One function drops the toolkit's options from a list of arguments, and the
 * parser judges what is left; it has no knowledge of those options and refuses any it meets. The
 * parser also expects the program's own name to be gone, since it would refuse it as an unexpected
 * argument. Nothing is kept between calls.
 */
#include "ui/program_options.h"

#include "platform/meter_folders.h"

#include <QStringView>

namespace vantrel {

namespace {

// The options the toolkit takes out of the command line, as its application object, its widgets and its
// X11 platform read them, each also with two dashes. An option with a value takes the next argument,
// or the rest of its own after "=".
struct ToolkitOption {
    // Stored without dashes, because they are stripped from the argument before the comparison.
    const char16_t *name;
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {u"platform", true},        {u"platformpluginpath", true},
    {u"platformtheme", true},   {u"plugin", true},
    {u"qwindowgeometry", true}, {u"qwindowtitle", true},
    {u"qwindowicon", true},     {u"session", true},
    {u"style", true},           {u"stylesheet", true},
    {u"display", true},         {u"name", true},
    {u"visual", true},          {u"geometry", true},
    {u"title", true},           {u"icon", true},
    {u"reverse", false},        {u"widgetcount", false},
    {u"testability", false},    {u"qdevel", false},
    {u"qdebug", false},         {u"nograb", false},
    {u"dograb", false},         {u"qmljsdebugger", false},
};
// Taken only with their value joined by "=".
constexpr const char16_t *kToolkitJoinedOptions[] = {u"style=", u"stylesheet=", u"qmljsdebugger=", u"fontengine="};

}  // namespace

// Copies what is not the toolkit's, in its old order: of "-style", "fusion", "--meter", "3" the
// last two are left.
QStringList withoutToolkitOptions(const QStringList &arguments)
{
    QStringList left;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // A view into the list's own element, so moving i past a value later does not disturb it.
        QStringView name(arg);
        // Two dashes are tested first: "--style" also starts with one, and taking off only that
        // one would leave "-style", which matches no name.
        if (name.startsWith(u"--"))
            name = name.mid(2);
        else if (name.startsWith(u'-'))
            name = name.mid(1);
        else
            name = {};
        bool toolkits = false;
        // Empty for an argument without a dash, and for "-" or "--" alone; all of these stay in
        // the list.
        if (!name.isEmpty()) {
            for (const ToolkitOption &option : kToolkitOptions) {
                if (name == option.name) {
                    toolkits = true;
                    // When the value is missing, i merely passes the end and the loop stops.
                    if (option.takesValue)
                        ++i;  // its value, whatever it looks like
                    break;
                }
            }
            // "-style=fusion" equals no name in the table but begins with "style="; its value is
            // in the same argument, so no further one is skipped.
            for (const char16_t *joined : kToolkitJoinedOptions)
                toolkits = toolkits || name.startsWith(joined);
        }
        if (!toolkits)
            left << arg;
    }
    return left;
}

// Stops at the first argument it refuses. Help and version are only noted on the way, so "--help
// bogus" is a usage error and not a request for help.
ProgramCommandLine parseProgramCommandLine(const QStringList &arguments)
{
    ProgramCommandLine cl;
    bool help = false;
    bool version = false;
    // Drops a meter already read, so that "-m 3 bogus" comes back with the error and no meter.
    auto refuse = [&cl](const QString &why) {
        cl.action = ProgramCommandLine::Action::UsageError;
        cl.error = why;
        cl.meter.reset();
        return cl;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == u"-m" || arg == u"--meter" || arg.startsWith(u"--meter=")) {
            const bool joined = arg.startsWith(u"--meter=");
            if (!joined && i + 1 == arguments.size())
                return refuse(
                    QStringLiteral("%1 takes a meter's number, %2 to %3").arg(arg).arg(kFirstMeter).arg(kLastMeter));
            // "--meter=" is eight characters long, and with nothing after it the value is empty.
            // The separate form takes the next argument whatever it looks like, so "-m -h" tries
            // "-h" as the number. Of several meters the last one counts.
            const QString value = joined ? arg.mid(8) : arguments[++i];
            cl.meter = parseMeterNumber(value);
            if (!cl.meter)
                return refuse(meterNumberError(value));
        } else if (arg == u"-h" || arg == u"--help") {
            help = true;
        } else if (arg == u"-V" || arg == u"--version") {
            version = true;
        } else {
            return refuse(arg.startsWith(u'-') ? QStringLiteral("unknown option '%1'").arg(arg)
                                               : QStringLiteral("unexpected argument '%1'").arg(arg));
        }
    }
    // Help wins when both were asked for, in whichever order.
    if (help)
        cl.action = ProgramCommandLine::Action::Help;
    else if (version)
        cl.action = ProgramCommandLine::Action::Version;
    return cl;
}

// The range 1 to 16 is spelled out in this text, while the parser's message builds it from
// kFirstMeter and kLastMeter; a change to those must be made here by hand.
QString programUsage()
{
    return QStringLiteral(
        "Usage: vantrel [OPTION]...\n"
        "Read, log and graph a K7-340 multimeter over its serial port, in a window.\n"
        "\n"
        "  -m, --meter N   open meter N, 1 to 16; without it, the first meter that no window and no\n"
        "                  vantrel-log has open. When meter N is open in a window of yours on this\n"
        "                  display, that window comes to the front instead\n"
        "  -h, --help      show this help and exit\n"
        "  -V, --version   show the version and exit\n"
        "\n"
        "Each window logs a meter of its own; File, New Meter Window opens the next one. Everything else is\n"
        "chosen in the window: the port (Option, COM Port), the sampling rate and the plot options, which\n"
        "the meter's DEFAULT.CFG keeps from one run to the next. Meter 1's folder is the program's folder\n"
        "(Help, About names it), meter N's the folder METERN inside it; each holds the meter's BUFFER.SWP,\n"
        "DEFAULT.CFG and links COM1 to COM4. The toolkit's own options, such as -platform offscreen, are\n"
        "taken as the toolkit takes them. vantrel-log logs without a window; vantrel-meter-sim plays a\n"
        "meter on a pseudo-terminal.\n"
        "\n"
        "Exit status: 0 when the program ends (Exit, or SIGTERM, SIGINT or SIGHUP), or when the window of\n"
        "meter N came to the front; 1 when no meter could be opened (meter N is open elsewhere, or every\n"
        "meter is); 2 for a usage error.\n");
}

}  // namespace vantrel
