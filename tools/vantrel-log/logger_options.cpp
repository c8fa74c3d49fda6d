/*
 * Turns the logger's command line into LoggerOptions or one error text, and checks the files those
 * options name. parseLoggerCommandLine() walks the arguments: optionFor() brings short and long
 * spellings to one name, takesValue() tells whether a value belongs to it, and apply() checks the
 * value and stores it. Rules that involve several options are checked after the walk, since
 * options may come in any order. checkLoggerFiles() is a separate step on the finished options,
 * comparing the output and buffer files with each other and with the program's own.
 */
#include "logger_options.h"

#include "datalog/buffer_lock.h"
#include "datalog/sample_buffer.h"
#include "datalog/sample_schedule.h"
#include "meter/com_ports.h"
#include "platform/meter_folders.h"
#include "platform/program_files.h"
#include "platform/same_file.h"

#include <QRegularExpression>
#include <cmath>

namespace vantrel {

namespace {

struct DurationUnit {
    QChar letter;
    qint64 ms;
};
constexpr qint64 kDayMs = 86'400'000;
// parseDuration() compares the last character of its text with these letters exactly, so 8h is
// taken and 8H is not.
const DurationUnit kDurationUnits[] = {{u's', 1000}, {u'm', 60'000}, {u'h', 3'600'000}, {u'd', kDayMs}};
// This comes to 315,360,000,000 ms, far beyond 32 bits, yet a double holds it exactly, so
// parseDuration() accepts 3650d itself and refuses anything longer.
constexpr qint64 kLongestDurationMs = 3650 * kDayMs;

// Options that take a value, with their one-letter forms.
struct ValueOption {
    const char *name;
    // 0 marks an option that has only its long form; optionFor() passes over it.
    char letter;
};
// optionFor() and takesValue() both read this table. A new option with a value needs a row here
// and a branch in apply(): without the row it is refused before apply() is called, and without the
// branch apply() ends in its "unknown option" text.
constexpr ValueOption kValueOptions[] = {{"port", 'p'},    {"rate", 'r'},     {"format", 'f'}, {"output", 'o'},
                                         {"samples", 'n'}, {"duration", 'd'}, {"buffer", 'b'}, {"high", 0},
                                         {"low", 0},       {"hysteresis", 0}, {"on-alarm", 0}, {"dump", 'D'},
                                         {"meter", 'm'}};

// The option's name, with "=VALUE" after it when the value was joined to it: "--samples=1", and "-n1"
// as every getopt-style tool takes it.
QString optionFor(const QString &arg)
{
    // The name is not checked here and may still carry "=VALUE"; the caller splits it and then
    // looks the name up.
    if (arg.startsWith(QLatin1String("--")))
        return arg.mid(2);
    // All that follows the letter is the value, an equals sign included: -n=5 becomes
    // "samples==5", which the caller splits at the first sign into samples and "=5", and that is
    // refused as a number.
    if (arg.size() >= 2 && arg[0] == u'-') {
        for (const ValueOption &o : kValueOptions)
            if (o.letter != 0 && arg[1] == QLatin1Char(o.letter))
                return arg.size() == 2 ? QString(QLatin1String(o.name)) : QLatin1String(o.name) + u'=' + arg.mid(2);
    }
    // These two letters count only when they stand alone, so -hV is an unknown option and not two
    // known ones.
    if (arg.size() == 2 && arg[0] == u'-') {
        if (arg[1] == u'h')
            return QStringLiteral("help");
        if (arg[1] == u'V')
            return QStringLiteral("version");
    }
    // Empty means that no option was recognised. A plain word and a lone "-" come here as well,
    // and the caller words its error by the leading dash.
    return {};
}

// Names must match in full: a shortened form such as --samp is unknown.
bool takesValue(const QString &name)
{
    for (const ValueOption &o : kValueOptions)
        if (name == QLatin1String(o.name))
            return true;
    return false;
}

// The limit options' texts, checked together once all are read.
struct LimitTexts {
    // The limits stay texts because makeFunctionLimits() takes all three together. An empty text
    // counts as an option that was not given.
    QString high;
    QString low;
    QString hysteresis;
    QString onAlarm;
    bool stop = false;
};

// Sets the option from its value; the error text when the value is refused.
QString apply(LoggerOptions &opt, LimitTexts &limits, const QString &name, const QString &value)
{
    // The value is parsed here so that a bad one is reported under its own option. The number
    // itself is dropped and the text kept for the joint check. A parse that succeeds without
    // yielding a number is refused too.
    if (name == u"high" || name == u"low" || name == u"hysteresis") {
        if (const auto parsed = parseLimitValue(value); !parsed.ok || !parsed.value)
            return QStringLiteral("--%1 takes a value such as 10.5, 250m or 4.7K, not '%2'").arg(name, value);
        (name == u"high" ? limits.high : name == u"low" ? limits.low : limits.hysteresis) = value;
        return {};
    }
    if (name == u"on-alarm") {
        if (value.isEmpty())
            return QStringLiteral("--on-alarm takes a program");
        limits.onAlarm = value;
        return {};
    }
    if (name == u"port") {
        // The pattern takes any single digit in either case, so com1 works. A number that
        // isComPort() turns down falls through to the path test, has no slash, and gets the error
        // there.
        static const QRegularExpression com(QStringLiteral("^COM([0-9])$"), QRegularExpression::CaseInsensitiveOption);
        const auto m = com.match(value);
        if (m.hasMatch() && isComPort(m.captured(1).toInt())) {
            opt.comPort = m.captured(1).toInt();
            // The last --port wins. A COM name has to clear an earlier path, because portName()
            // prefers the path; a path can leave comPort as it is for the same reason.
            opt.devicePath.clear();
            return {};
        }
        // A slash is what tells a device path from a mistyped port name. Whether the device exists
        // is not looked at here.
        if (!value.contains(u'/'))
            return QStringLiteral(
                       "--port takes COM%1 to COM%2 or the path of a device (such as /dev/ttyUSB0), not '%3'")
                .arg(kFirstComPort)
                .arg(kLastComPort)
                .arg(value);
        opt.devicePath = value;
        return {};
    }
    if (name == u"rate") {
        bool ok = false;
        const int seconds = value.toInt(&ok);
        // The seconds must match a period in the table exactly, with no rounding to the nearest: 5
        // becomes 5000 ms and is found, while 3 becomes 3000 ms and is refused.
        for (const SampleRate &rate : kSampleRates)
            if (ok && rate.periodMs == seconds * 1000) {
                opt.periodMs = rate.periodMs;
                return {};
            }
        return QStringLiteral("--rate takes 1, 2, 5, 10, 30 or 60 (seconds between samples), not '%1'").arg(value);
    }
    if (name == u"format") {
        if (value == u"text")
            opt.format = LogFormat::Text;
        else if (value == u"csv")
            opt.format = LogFormat::Csv;
        else
            return QStringLiteral("--format takes text or csv, not '%1'").arg(value);
        return {};
    }
    if (name == u"meter") {
        // The range is left to parseMeterNumber(), whose empty result means that the text was
        // refused.
        opt.meter = parseMeterNumber(value);
        return opt.meter ? QString() : meterNumberError(value);
    }
    if (name == u"dump") {
        if (value.isEmpty())
            return QStringLiteral("--dump takes the name of a buffer file");
        opt.dump = value;
        return {};
    }
    // Only an empty name is refused at this point. Whether the two files may be used, alone and
    // together, is for checkLoggerFiles() to say.
    if (name == u"output" || name == u"buffer") {
        if (value.isEmpty())
            return QStringLiteral("--%1 takes a file name").arg(name);
        (name == u"output" ? opt.output : opt.buffer) = value;
        return {};
    }
    if (name == u"samples") {
        bool ok = false;
        // A number too large for 64 bits clears ok just as letters or a fraction do, so it is
        // refused and not taken as some other count.
        const qint64 n = value.toLongLong(&ok);
        if (!ok || n < 1)
            return QStringLiteral("--samples takes a whole number of 1 or more, not '%1'").arg(value);
        opt.samples = n;
        return {};
    }
    if (name == u"duration") {
        const auto ms = parseDuration(value);
        if (!ms)
            return QStringLiteral(
                       "--duration takes a number with s, m, h or d (such as 90s, 15m, 8h, 2d) that comes to "
                       "1 ms or more, not '%1'")
                .arg(value);
        opt.durationMs = *ms;
        return {};
    }
    return QStringLiteral("unknown option '--%1'").arg(name);
}

}  // namespace

QString LoggerOptions::portName() const
{
    return devicePath.isEmpty() ? comPortName(comPort) : devicePath;
}

std::optional<qint64> parseDuration(const QString &text)
{
    // The shortest duration is one digit and its unit.
    if (text.size() < 2)
        return std::nullopt;
    const QChar unit = text.back();
    const QString number = text.chopped(1);
    // Digits and at most one point only: no sign, no exponent, no blanks.
    static const QRegularExpression plain(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    // Forms such as "5." and ".5" pass, so .5m is half a minute: 0.5 * 60,000 = 30,000 ms.
    if (!plain.match(number).hasMatch())
        return std::nullopt;
    for (const DurationUnit &u : kDurationUnits) {
        if (u.letter != unit)
            continue;
        // One rule for every spelling: the duration itself is 1 ms or more, and is then rounded to the
        // millisecond. Rounding first would take 0.0005s (half a millisecond) and refuse 0.0004s.
        const double ms = number.toDouble() * double(u.ms);
        // The bounds are tested on the double, before the conversion: a long row of digits can
        // give a value no qint64 holds, and converting that would be undefined. 0.0009s is 0.9 ms
        // and refused, though it would round to 1; 0.0014s is 1.4 ms and becomes 1.
        if (!(ms >= 1) || ms > double(kLongestDurationMs))
            return std::nullopt;
        return qint64(std::round(ms));
    }
    // A missing unit ends here as an unknown one does: 90 is split into the number 9 and the unit
    // "0", which no row has.
    return std::nullopt;
}

LoggerCommandLine parseLoggerCommandLine(const QStringList &arguments)
{
    LoggerCommandLine cl;
    // Puts the error into the result and returns a copy of it, so that a caller can refuse in one
    // return statement. The first error found is the one reported.
    auto refuse = [&cl](const QString &error) {
        cl.action = LoggerCommandLine::Action::UsageError;
        cl.error = error;
        return cl;
    };
    // Help and version are only noted in the loop, so a wrong argument after --help is still
    // reported as a usage error.
    bool help = false;
    bool version = false;
    LimitTexts limits;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == u"--")
            return i + 1 < arguments.size() ? refuse(QStringLiteral("unexpected argument '%1'").arg(arguments[i + 1]))
                                            : cl;
        QString name = optionFor(arg);
        if (name.isEmpty())
            return refuse(arg.startsWith(u'-') ? QStringLiteral("unknown option '%1'").arg(arg)
                                               : QStringLiteral("unexpected argument '%1'").arg(arg));
        QString value;
        // Kept apart from the value, since a joined value may be empty: --output= is refused by
        // apply() for its empty name and does not take the next argument instead.
        bool hasValue = false;
        // Only the first equals sign separates, so --output=a=b names the file a=b.
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            hasValue = true;
        }
        if (name == u"help" || name == u"version") {
            if (hasValue)
                return refuse(QStringLiteral("--%1 takes no value").arg(name));
            (name == u"help" ? help : version) = true;
            continue;
        }
        if (name == u"take-over-lock" || name == u"stop-on-alarm") {
            if (hasValue)
                return refuse(QStringLiteral("--%1 takes no value").arg(name));
            (name == u"take-over-lock" ? cl.options.takeOverLock : limits.stop) = true;
            continue;
        }
        if (!takesValue(name))
            return refuse(QStringLiteral("unknown option '%1'").arg(arg));
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                return refuse(QStringLiteral("--%1 needs a value").arg(name));
            // The next argument is the value whatever it looks like, so --low -5 hands "-5" to
            // apply() and does not read it as an option. Advancing i keeps the loop from reading
            // it a second time.
            value = arguments[++i];
        }
        // An option given twice is applied twice and the later value stays: -n 5 -n 10 ends after
        // 10 samples.
        if (const QString error = apply(cl.options, limits, name, value); !error.isEmpty())
            return refuse(error);
    }
    if (cl.options.meter && !cl.options.buffer.isEmpty())
        return refuse(QStringLiteral("--meter keeps the samples in the meter's own BUFFER.SWP; leave out --buffer"));
    // A lock belongs to a buffer file, which comes from --buffer or with the meter; with neither
    // there is none to take over.
    if (cl.options.takeOverLock && cl.options.buffer.isEmpty() && !cl.options.meter)
        return refuse(QStringLiteral("--take-over-lock needs --buffer or --meter"));
    if (limits.high.isEmpty() && limits.low.isEmpty()) {
        // One option is named even when several lack a limit, in this order: --hysteresis 1
        // --stop-on-alarm without a limit complains about stop-on-alarm.
        const char *needsLimit = !limits.onAlarm.isEmpty()      ? "on-alarm"
                                 : limits.stop                  ? "stop-on-alarm"
                                 : !limits.hysteresis.isEmpty() ? "hysteresis"
                                                                : nullptr;
        if (needsLimit)
            return refuse(QStringLiteral("--%1 needs --high or --low").arg(QLatin1String(needsLimit)));
    }
    // Called even when no limit option was given, then with three empty texts.
    const OutcomeOf<FunctionLimits> checked = makeFunctionLimits(limits.high, limits.low, limits.hysteresis);
    if (!checked.ok)
        return refuse(checked.message);
    // This replaces the limits as a whole, so the command and the stop flag must be set after it
    // or they would be lost.
    cl.options.limits = checked.value;
    // The text becomes the only element of the list and is not split at blanks: "beep -l" is one
    // program name, not a program with an argument.
    if (!limits.onAlarm.isEmpty())
        cl.options.limits.command = QStringList{limits.onAlarm};
    cl.options.limits.stopRun = limits.stop;
    // With both options given, help wins over version.
    if (help)
        cl.action = LoggerCommandLine::Action::Help;
    else if (version)
        cl.action = LoggerCommandLine::Action::Version;
    return cl;
}

// Returns the first problem found, with a message that names the option and its file, or success.
// An empty output or buffer name means that the option is not in use, and the checks that need it
// are passed over.
Outcome checkLoggerFiles(const LoggerOptions &options, const QString &programDir)
{
    const QString &output = options.output;
    const QString &buffer = options.buffer;
    if (!output.isEmpty() && isOwnFile(output, programDir))
        return Outcome::failure(
            QStringLiteral("--output %1 is one of Vantrel's own files; choose another name").arg(output));
    // The output has been compared with the program's own files by now; everything below concerns
    // a buffer file.
    if (buffer.isEmpty())
        return Outcome::success();
    // The program's own buffer file is let through here before isOwnFile() is asked, so --buffer
    // may name it and go on with it, while --output may not.
    if (!sameFile(buffer, bufferFilePath(programDir)) && isOwnFile(buffer, programDir))
        return Outcome::failure(
            QStringLiteral("--buffer %1 is one of Vantrel's own files; choose another name").arg(buffer));
    // The files are compared, not just their names. When the spellings differ the message gives
    // both, since either alone would not show the clash.
    if (!output.isEmpty() && sameFile(output, buffer))
        return Outcome::failure(
            output == buffer
                ? QStringLiteral("--output and --buffer both name %1; give each a file of its own").arg(output)
                : QStringLiteral("--output %1 and --buffer %2 are one file; give each a file of its own")
                      .arg(output, buffer));
    // The lock's name is derived from the buffer's, so the user may never have typed it; the
    // message therefore names the buffer file as well.
    const QString lock = BufferLock::lockPathBeside(buffer);
    if (!output.isEmpty() && sameFile(output, lock))
        return Outcome::failure(
            QStringLiteral("--output %1 is the lock of the buffer file %2; choose another name").arg(output, buffer));
    // Looks into the buffer file itself, after the checks on which file each name stands for.
    if (const Outcome existing = checkSampleBufferFile(buffer); !existing.ok)
        return Outcome::failure(QStringLiteral("--buffer %1 is not a sample buffer (%2); it is left as it is: name a "
                                               "new file or a sample buffer")
                                    .arg(buffer, existing.message));
    return Outcome::success();
}

QString loggerUsage()
{
    // The ports, rates, defaults and sample limit are written out here and not taken from the
    // tables the parser uses, so a change to an option or its range has to be made in this text
    // too.
    return QStringLiteral(
        "Usage: vantrel-log [OPTION]...\n"
        "Log the readings of a K7-340 multimeter on a serial port, one line per sample, without a window.\n"
        "\n"
        "  -p, --port COMn|DEVICE   the meter's port: COM1 to COM4 (the link COMn in the program's folder,\n"
        "                           else /dev/ttyS0 to /dev/ttyS3) or a device's path (default COM1)\n"
        "  -r, --rate SECONDS       seconds between samples: 1, 2, 5, 10, 30 or 60 (default 1)\n"
        "  -f, --format text|csv    text: the lines of the program's Save As (Latin-1, CR LF);\n"
        "                           csv: date,time,value,unit,display,utc_offset (UTF-8, CR LF)\n"
        "                           (default text)\n"
        "  -o, --output FILE        append the lines to FILE instead of standard output; the CSV header\n"
        "                           is written only when FILE is empty; a CSV file begun without the\n"
        "                           utc_offset column gets rows without it, one that begins with no\n"
        "                           header of vantrel-log is refused; never the buffer file, its lock or\n"
        "                           one of the program's own files\n"
        "  -n, --samples N          end after N samples\n"
        "  -d, --duration D         end after D: a number with s, m, h or d (90s, 15m, 8h, 2d), 1 ms or\n"
        "                           more, rounded to the millisecond\n"
        "  -b, --buffer FILE        also keep the samples in FILE as the program keeps BUFFER.SWP, each\n"
        "                           record as it is logged, locked with FILE.lock, and its run in FILE.run\n"
        "                           (BUFFER.RUN beside a BUFFER.SWP), so a run cut off by a crash, a kill\n"
        "                           or a power cut goes on at the next start; logging ends at 432,000\n"
        "                           samples (FILE full); an existing FILE that is not a sample buffer is\n"
        "                           refused and left alone\n"
        "  -m, --meter N            log meter N (1 to 16) as its window would, in its folder: the links\n"
        "                           COMn there, and its BUFFER.SWP as --buffer keeps a file; the meter\n"
        "                           is held to the end, so that no window opens it meanwhile, and it is\n"
        "                           refused while a window or another vantrel-log has it open\n"
        "  -D, --dump FILE          write the samples kept in the buffer file FILE (a run the window or\n"
        "                           vantrel-log left behind) as --format lines to --output, and exit;\n"
        "                           no port is opened\n"
        "      --take-over-lock     take over FILE.lock when this computer cannot check its holder: taken\n"
        "                           on another computer, or naming no process (without it, such a lock\n"
        "                           is refused, naming the computer, process and time); never the lock\n"
        "                           of a process alive on this computer\n"
        "      --high VALUE         an alarm when a sample is above VALUE, in the base unit of the\n"
        "                           meter's function (V, A, ohm ...), with a prefix as the program\n"
        "                           writes values: 5.25, 250m, 4.7K\n"
        "      --low VALUE          an alarm when a sample is below VALUE\n"
        "      --hysteresis VALUE   an alarm ends once the sample is VALUE back within its limit\n"
        "                           (default 0)\n"
        "      --on-alarm PROGRAM   run PROGRAM, without a shell, at the start of each alarm, with\n"
        "                           VANTREL_VALUE, VANTREL_DISPLAY, VANTREL_UNIT, VANTREL_LIMIT,\n"
        "                           VANTREL_SIDE and VANTREL_TIME set; one at a time\n"
        "      --stop-on-alarm      end logging at the first sample of an alarm, after its line\n"
        "  -h, --help               show this help and exit\n"
        "  -V, --version            show the version and exit\n"
        "\n"
        "Each line is written and flushed as its sample is logged. Logging ends at --samples, --duration,\n"
        "Ctrl+C, SIGTERM or SIGHUP, after the last whole line. A lost device is opened again every 2 s\n"
        "(the same device only); 15 s without data gives a warning and logging goes on when it is back.\n"
        "Messages, and a live status line when it is a terminal, go to standard error, as does a line\n"
        "at each start and end of an alarm; an alarm does not change the exit status. Logging that\n"
        "--stop-on-alarm ended says so in its last line, and ends as asked.\n"
        "\n"
        "Exit status: 0 when logging ended as asked (also when the reader of a pipe went away, or an\n"
        "alarm ended it with --stop-on-alarm);\n"
        "1 when the port cannot be opened, the meter is in relative mode at the start, the meter or the\n"
        "buffer file is held by another program, a file named is refused, or an output cannot be written;\n"
        "2 for a usage error.\n");
}

}  // namespace vantrel
