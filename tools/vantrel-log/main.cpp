// vantrel-log: the meter's readings logged from the command line, on the program's own libraries.
#include "console.h"
#include "line_output.h"
#include "logger.h"
#include "logger_options.h"
#include "run_dump.h"

#include "datalog/sample_buffer.h"
#include "meter/serial/qt_serial_link.h"
#include "platform/clock.h"
#include "platform/meter_lock.h"
#include "platform/program_files.h"
#include "platform/program_version.h"
#include "platform/safe_file_writer.h"
#include "platform/signal_watch.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>

using namespace vantrel;

int main(int argc, char *argv[])
{
    // Before Qt starts a thread, so that every thread leaves these to the signalfd.
    SignalWatch::blockTerminationSignals();
    // A reader that goes away and a file size limit become write errors the logger handles.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrel-log"));
    QCoreApplication::setApplicationVersion(QLatin1StringView(kProgramVersion));

    Console console = Console::standardError();
    // The arguments reach the program as text: one that is not valid UTF-8 would name another file.
    for (int i = 1; i < argc; ++i) {
        if (!spelledFileName(QByteArray(argv[i]))) {
            console.say(QStringLiteral("the argument %1 is not valid UTF-8, so this program cannot spell it")
                            .arg(printableFileName(QByteArray(argv[i]))));
            return 2;
        }
    }
    const LoggerCommandLine cl = parseLoggerCommandLine(app.arguments().mid(1));
    switch (cl.action) {
    case LoggerCommandLine::Action::Help:
        std::fputs(loggerUsage().toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case LoggerCommandLine::Action::Version:
        std::printf("vantrel-log %s\n", kProgramVersion);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case LoggerCommandLine::Action::UsageError:
        console.say(cl.error);
        std::fputs("Try 'vantrel-log --help' for more information.\n", stderr);
        return 2;
    case LoggerCommandLine::Action::Run:
        break;
    }
    LoggerOptions options = cl.options;
    // COM n is looked for where the window looks for it: the program's folder (the executable's, or
    // the user's data folder when installed), or the folder of the meter asked for. Its own files are
    // never an output.
    ProgramFolders folders = locateThisProgramsFolders();
    if (!folders.usable.ok) {
        console.say(folders.usable.message);
        return 1;
    }
    // Held until the logger ends, as a window holds its meter.
    MeterClaim meter;
    if (options.meter && options.dump.isEmpty()) {
        meter = claimMeter(folders, options.meter);
        if (!meter.taken()) {
            console.say(meter.holder ? meter.refusal
                                           + QStringLiteral(" A meter is logged by one window or vantrel-log at a "
                                                            "time: close that one first, or log another meter.")
                                     : meter.refusal);
            return 1;
        }
        folders = meter.folders;
        options.buffer = bufferFilePath(folders.programDir);
    }
    if (const Outcome usable = checkLoggerFiles(options, folders.programDir); !usable.ok) {
        console.say(usable.message);
        return 1;
    }

    std::unique_ptr<LineOutput> output;
    if (options.output.isEmpty()) {
        output = LineOutput::standardOutput();
    } else {
        OutcomeOf<std::unique_ptr<LineOutput>> opened = LineOutput::append(options.output);
        if (!opened.ok) {
            console.say(QStringLiteral("cannot open %1: %2").arg(options.output, opened.message));
            return 1;
        }
        output = std::move(opened.value);
    }

    if (!options.dump.isEmpty())
        return dumpRun(options.dump, options.format, *output, console);

    // As the window does at its start: what the writes of the folder's own files left when a kill cut
    // them off. Nothing is said unless one cannot be removed.
    if (const Outcome cleared = removeProgramLeftOvers(folders.programDir); !cleared.ok)
        console.say(cleared.message);

    QtSerialLink link(folders.programDir);
    link.setDevicePath(options.devicePath);
    SystemClock clock;
    Logger logger(options, link, clock, *output, console);

    SignalWatch termination;
    if (!termination.isValid()) {
        console.say(QStringLiteral("cannot watch for Ctrl+C, SIGTERM and SIGHUP"));
        return 1;
    }
    QObject::connect(&termination, &SignalWatch::terminationRequested, &logger, [&logger] { logger.finish(0); });
    QObject::connect(
        &logger, &Logger::finished, &app, [](int status) { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    if (!logger.start())
        return logger.exitStatus();
    // As a window does: a METER.lock removed or replaced from outside is locked again at its name, and a
    // meter that another start has taken meanwhile is said once each time it is lost.
    QTimer meterLockWatch;
    bool meterLost = false;
    if (meter.lock) {
        QObject::connect(&meterLockWatch, &QTimer::timeout, &logger, [&meter, &meterLost, &console] {
            const Outcome kept = meter.lock->keepAtName();
            const bool toldAlready = meterLost;
            meterLost = !kept.ok;
            if (!kept.ok && !toldAlready)
                console.say(kept.message);
        });
        meterLockWatch.start(kMeterLockLookMs);
    }
    return app.exec();
}
