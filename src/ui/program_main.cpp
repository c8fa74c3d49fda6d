#include "ui/program_main.h"

#include "platform/meter_folders.h"
#include "platform/program_files.h"
#include "platform/program_version.h"
#include "ui/dialogs.h"
#include "ui/exit_signals.h"
#include "ui/font_warm_up.h"
#include "ui/icons.h"
#include "ui/main_window.h"
#include "ui/meter_window_server.h"
#include "ui/program_options.h"
#include "ui/program_style.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace vantrel {

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Help and version are printed, a usage error is said with status 2; nothing when the window is to run.
std::optional<int> answer(const ProgramCommandLine &cl)
{
    switch (cl.action) {
    case ProgramCommandLine::Action::Help:
        std::fputs(programUsage().toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case ProgramCommandLine::Action::Version:
        std::printf("vantrel %s\n", kProgramVersion);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case ProgramCommandLine::Action::UsageError:
        std::fprintf(stderr, "vantrel: %s\nTry 'vantrel --help' for more information.\n",
                     cl.error.toLocal8Bit().constData());
        return 2;
    case ProgramCommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProgramFolders> startUpFolders(const FolderBytes &given, Dialogs &dialogs)
{
    const ProgramFolders folders = locateProgramFolders(given);
    if (!folders.usable.ok) {
        dialogs.message(notice(folders.usable.message, MessageIcon::Critical));
        return std::nullopt;
    }
    // Without the folder each file says its own failure later; the user should know why up front.
    if (const Outcome made = makeProgramDir(folders); !made.ok)
        dialogs.message(warning(made.message));
    return folders;
}

MeterStart startUpMeter(const ProgramFolders &folders, std::optional<int> wanted, Dialogs &dialogs,
                        const std::function<bool(const QString &meterDir)> &bringForward)
{
    MeterStart start;
    start.claim = claimMeter(folders, wanted);
    if (start.claim.taken())
        return start;
    const std::optional<MeterHolder> &holder = start.claim.holder;
    if (holder && holder->onThisComputer() && bringForward && bringForward(start.claim.folders.programDir)) {
        start.status = 0;
        return start;
    }
    const QString text = holder ? start.claim.refusal
                                      + QStringLiteral(" A meter is logged by one window or vantrel-log at a time: "
                                                       "close that one first, or open another meter.")
                                : start.claim.refusal;
    std::fprintf(stderr, "vantrel: %s\n", text.toLocal8Bit().constData());
    dialogs.message(notice(text, MessageIcon::Critical));
    start.status = 1;
    return start;
}

int runVantrel(int argc, char *argv[], const std::function<void(MainWindow &)> &shown)
{
    // Help, version and a usage error need no display, so they are answered before the application
    // object looks for one (where there is none, it ends the program). An option the toolkit may take is
    // left to it, and what it leaves is judged again then.
    if (const std::optional<int> status =
            answer(parseProgramCommandLine(withoutToolkitOptions(argumentsOf(argc, argv)))))
        return *status;
    FontWarmUp fonts;  // read while the application object connects to the display
    QApplication app(argc, argv);
    // What docks and launchers match the window with its desktop entry by: the entry's name (the
    // application id on Wayland, a window property on X11) and the window class on X11, which the entry
    // names as StartupWMClass. Set here, the class does not follow the name of a renamed executable.
    QGuiApplication::setDesktopFileName(QLatin1StringView(kDesktopFileName));
    QCoreApplication::setApplicationName(QStringLiteral("vantrel"));
    const ProgramCommandLine cl = parseProgramCommandLine(app.arguments().mid(1));
    if (const std::optional<int> status = answer(cl))
        return *status;
    fonts.wait();
    QApplication::setStyle(new ProgramStyle);  // before the first widget asks the style for a picture
    // Before the window, and heard from the first box on: a box runs its own loop, in which a signal
    // would otherwise be read and go unheard.
    ExitSignals exitSignals;
    QPointer<MainWindow> target;  // none until the window is made
    bool signalledEarly = false;
    QObject::connect(&exitSignals, &ExitSignals::received, &app, [&target, &signalledEarly] {
        if (target) {
            target->endWithoutAsking();
            return;
        }
        signalledEarly = true;
        closeOpenDialogs();
    });
    WidgetDialogs startUpDialogs(nullptr);
    const std::optional<ProgramFolders> folders = startUpFolders(folderBytesFromEnvironment(), startUpDialogs);
    if (!folders)
        return 1;
    // Held until the program ends: the meter is this window's for as long as it runs.
    const MeterStart meter = startUpMeter(*folders, cl.meter, startUpDialogs, &MeterWindowServer::askToComeForward);
    if (meter.status) {
        if (*meter.status == 0)
            std::printf("vantrel: %s is open; its window is brought to the front\n",
                        meterName(meter.claim.folders.meter).toLocal8Bit().constData());
        return *meter.status;
    }
    // While the window is built; its native window takes them. Only now: a start that ends before the
    // window would leave the drawing running while the application object goes.
    drawIconAhead(IconId::Program);
    MeterWindowServer server(meter.claim.folders.programDir);
    MainWindow window(meter.claim.folders);
    target = &window;
    QObject::connect(&server, &MeterWindowServer::comeForwardAsked, &window, &MainWindow::comeForward);
    // exit(), not quit(): quit() asks every window to close first and is dropped outside exec(), as
    // when the exit comes from a box that start-up opened. exit() ends every loop running now, and
    // any loop started after it returns at once.
    QObject::connect(&window, &MainWindow::exitConfirmed, &app, [] { QCoreApplication::exit(0); });
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &manager) {
        const bool mayAsk = manager.allowsInteraction();
        const bool goOn = window.commitSessionData(mayAsk);
        if (mayAsk)
            manager.release();
        if (!goOn)
            manager.cancel();
    });
#endif
    // A METER.lock removed or replaced from outside is locked again at its name; a meter that another
    // start has taken meanwhile is told, once each time it is lost, for the user to close one of the two.
    QTimer meterLockWatch;
    bool meterLost = false;
    QObject::connect(&meterLockWatch, &QTimer::timeout, &window, [&meter, &meterLost, &window] {
        const Outcome kept = meter.claim.lock->keepAtName();
        const bool toldAlready = meterLost;
        meterLost = !kept.ok;
        if (kept.ok || toldAlready)
            return;
        window.session().dialogs().message(notice(kept.message, MessageIcon::Exclamation));
    });
    meterLockWatch.start(kMeterLockLookMs);
    if (signalledEarly)
        window.endWithoutAsking();
    if (!window.hasEnded()) {
        window.show();
        if (shown)
            shown(window);
    }
    // exec() would clear what exit() left for it and wait for good.
    if (window.hasEnded())
        return 0;
    return app.exec();
}

}  // namespace vantrel
