// meter-sim: a K7-340 multimeter on a pseudo-terminal (or a real serial port), sending the frames
// of a scenario script at the meter's pace, so the program can be run and tested without a meter.
#include "platform/signal_watch.h"
#include "scenario.h"
#include "scenario_player.h"
#include "sim_line.h"
#include "sim_link.h"

#include "platform/program_files.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>

using namespace vantrel;

namespace {

QString defaultScenarioPath(const ProgramFolders &folders)
{
    return QDir(folders.scenarioFolder).filePath(QStringLiteral("demo.sim"));
}

int fail(const QString &message)
{
    QTextStream(stderr) << "meter-sim: " << message << Qt::endl;
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Before Qt starts any thread, so that every thread leaves the signals to the signalfd.
    SignalWatch::blockTerminationSignals();
    // A closed stdout (meter-sim | head -1) must not kill the simulator before it removes its link.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("meter-sim"));

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Simulates a K7-340 multimeter: creates a pseudo-terminal, prints its path on stdout and sends "
                       "the frames of a scenario on it."));
    cli.addHelpOption();
    const QCommandLineOption scenarioOpt(
        QStringLiteral("scenario"),
        QStringLiteral(
            "Scenario script (default: scenarios/demo.sim next to the program, or in share/vantrel when installed)."),
        QStringLiteral("FILE"));
    const QCommandLineOption deviceOpt(
        QStringLiteral("device"), QStringLiteral("Send on this serial device (4800 8N1) instead of a pseudo-terminal."),
        QStringLiteral("PATH"));
    const QCommandLineOption linkOpt(
        QStringLiteral("link"),
        QStringLiteral("Make a symbolic link to the pseudo-terminal here (e.g. COM1 in the "
                       "program's folder); removed on exit."),
        QStringLiteral("PATH"));
    const QCommandLineOption rateOpt(QStringLiteral("rate"),
                                     QStringLiteral("Frames per second, 0.1 to 50 (default 2)."), QStringLiteral("N"),
                                     QStringLiteral("2"));
    const QCommandLineOption onceOpt(QStringLiteral("once"), QStringLiteral("Play the scenario once, then exit."));
    const QCommandLineOption loopOpt(QStringLiteral("loop"),
                                     QStringLiteral("Play the scenario over and over (default)."));
    cli.addOptions({scenarioOpt, deviceOpt, linkOpt, rateOpt, onceOpt, loopOpt});
    cli.process(app);

    bool rateOk = false;
    const double rate = cli.value(rateOpt).toDouble(&rateOk);
    if (!rateOk || rate < 0.1 || rate > 50)
        return fail(QStringLiteral("--rate takes 0.1 to 50 frames per second"));
    if (cli.isSet(onceOpt) && cli.isSet(loopOpt))
        return fail(QStringLiteral("--once and --loop exclude each other"));
    if (cli.isSet(deviceOpt) && cli.isSet(linkOpt))
        return fail(QStringLiteral("--link names a pseudo-terminal; it does not go with --device"));

    const ProgramFolders folders = locateThisProgramsFolders();
    const QString scenarioPath = cli.isSet(scenarioOpt) ? cli.value(scenarioOpt) : defaultScenarioPath(folders);
    QFile file(scenarioPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1: %2").arg(scenarioPath, file.errorString()));
    const OutcomeOf<Scenario> scenario = parseScenario(QString::fromUtf8(file.readAll()));
    if (!scenario.ok)
        return fail(QStringLiteral("%1: %2").arg(scenarioPath, scenario.message));

    const OutcomeOf<std::unique_ptr<SimLine>> opened =
        cli.isSet(deviceOpt) ? SimLine::openDevice(cli.value(deviceOpt)) : SimLine::openPty();
    if (!opened.ok)
        return fail(opened.message);
    SimLine *const line = opened.value.get();

    SimLink link;
    if (cli.isSet(linkOpt)) {
        const QString linkPath = cli.value(linkOpt);
        // Installed, COM n is a link in the user's data folder, which the window makes on its first run;
        // a simulator plugged in before that run makes it just as the window would. Any other missing
        // folder is a mistyped path, and is said so.
        const QString linkFolder = QDir::cleanPath(QFileInfo(linkPath).absolutePath());
        if (!folders.programDir.isEmpty() && linkFolder == QDir::cleanPath(QDir(folders.programDir).absolutePath())) {
            if (const Outcome made = makeProgramDir(folders); !made.ok)
                return fail(made.message);
        }
        if (const Outcome linked = link.create(linkPath, line->path()); !linked.ok)
            return fail(linked.message);
    }

    SignalWatch watch;
    if (!watch.isValid())
        return fail(QStringLiteral("cannot watch for Ctrl+C and SIGTERM"));
    QObject::connect(&watch, &SignalWatch::terminationRequested, &app, [](int) { QCoreApplication::quit(); });

    if (!cli.isSet(deviceOpt)) {
        std::fputs(qPrintable(line->path() + u'\n'), stdout);
        std::fflush(stdout);
    }

    ScenarioPlayer player(scenario.value, *line, rate, !cli.isSet(onceOpt));
    QObject::connect(&player, &ScenarioPlayer::finished, &app, &QCoreApplication::quit);
    player.start();
    return app.exec();
}
