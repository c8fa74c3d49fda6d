// The program itself, with Start pressed as soon as its window is shown: lets a test reach a real
// process in the middle of a run. Each message box it shows is named on standard output as
// "box: <text>", so that a test can tell from outside when one is open. Each sample kept in the buffer
// is named as "sample <count> <record in hex> <date>", so that a test that kills the program knows
// what it had logged. With VANTREL_RUNNING_YES set, a question is answered Yes as soon as it shows;
// with VANTREL_RUNNING_OK, a message's OK is pressed. "forward" says the window was asked to the front
// by another start of its meter, "title <title>" the title once it is shown.
// With VANTREL_RUNNING_KILL_AT set, it kills itself at a moment a test names (see below).
#include "ui/main_window.h"
#include "ui/program_main.h"

#include "session/logging_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <cstdio>

using namespace vantrel;

namespace {

class BoxReporter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                std::printf("box: %s\n", box->text().toUtf8().constData());
                std::fflush(stdout);
                if (QAbstractButton *yes = box->button(QMessageBox::Yes);
                    yes && qEnvironmentVariableIsSet("VANTREL_RUNNING_YES"))
                    QTimer::singleShot(0, yes, &QAbstractButton::click);
                if (QAbstractButton *ok = box->button(QMessageBox::Ok);
                    ok && qEnvironmentVariableIsSet("VANTREL_RUNNING_OK"))
                    QTimer::singleShot(0, ok, &QAbstractButton::click);
            }
        return false;
    }
};

// From the application object on: a question at start-up comes before the window is shown.
void reportBoxes()
{
    QCoreApplication::instance()->installEventFilter(new BoxReporter(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(reportBoxes)

}  // namespace

int main(int argc, char *argv[])
{
    return runVantrel(argc, argv, [](MainWindow &window) {
        std::printf("title %s\n", window.windowTitle().toUtf8().constData());
        std::printf("buffer %lld\n", window.sampleBuffer().samplesLogged());
        std::fflush(stdout);
        QObject::connect(&window, &MainWindow::cameForward, [] {
            std::printf("forward\n");
            std::fflush(stdout);
        });
        QObject::connect(&window.session(), &LoggingSession::sampleKept, [](const LoggedSample &s, qint64 samples) {
            const QByteArray record(reinterpret_cast<const char *>(s.record.bytes.data()), kRecordBytes);
            std::printf("sample %lld %s %s\n", samples, record.toHex().constData(),
                        s.stamp.date.toString(Qt::ISODate).toLatin1().constData());
            std::fflush(stdout);
        });
        // VANTREL_RUNNING_KILL_AT stops the program where a kill matters most, as the run completes a
        // block: "block" just after its records were put on the disk, "record" while the record of the
        // run that counts them is written and not yet in its place.
        const QByteArray killAt = qgetenv("VANTREL_RUNNING_KILL_AT");
        LoggingSession &session = window.session();
        if (RunJournal *journal = session.journal(); journal && !killAt.isEmpty()) {
            const auto atBlock = [&session] {
                const qint64 n = session.buffer().samplesLogged();
                return n > 0 && n % kBlockRecords == 0;
            };
            if (killAt == "block")
                journal->afterSync = [&session, atBlock](const QString &file) {
                    if (file == session.buffer().filePath && atBlock())
                        std::raise(SIGKILL);
                };
            else if (killAt == "record")
                journal->beforeReplace = [atBlock] {
                    if (atBlock())
                        std::raise(SIGKILL);
                };
        }
        window.START_ACQUISITION();
    });
}
