#include "ui/program_main.h"

#include "platform/program_files.h"
#include "ui/exit_signals.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>

int runVantrel(int argc, char *argv[], const std::function<void(MainWindow &)> &shown)
{
    QApplication app(argc, argv);
    // Before the window: a signal during start-up waits in the socket until the event loop runs.
    ExitSignals exitSignals;
    const ProgramFolders folders = locateProgramFolders(QCoreApplication::applicationDirPath());
    // Without the folder each file says its own failure later; the user should know why up front.
    const QString problem = makeProgramDir(folders);
    if (!problem.isEmpty())
        QMessageBox::warning(nullptr, QStringLiteral("Warning"), problem);
    MainWindow window(folders);
    QObject::connect(&window, &MainWindow::exitConfirmed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&exitSignals, &ExitSignals::received, &window, [&window] { window.endWithoutAsking(); });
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
    window.show();
    if (shown)
        shown(window);
    return app.exec();
}
