// The questions whose Yes throws samples away (quit, clear) say how many and default to No while any
// logged sample is in no successful save; the desktop's logout and the exit signals end the program
// as a confirmed exit does.
#include "window_rig.h"

#include "datalog/buffer_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace vantrel;

namespace {

const QString kQuit = QStringLiteral("Are you sure to quit?");
const QString kClear = QStringLiteral("Are you sure to clear all memory?");

// Logs n samples, one a second on the fake clock.
void logSamples(WindowRig &rig, int n)
{
    MainWindow &w = *rig.window;
    if (!w.runState().RUNNING)
        w.START_ACQUISITION();
    for (int i = 0; i < n; ++i) {
        const qint64 before = w.sampleBuffer().samplesLogged();
        rig.send(WindowRig::volts("1.234"));
        rig.clock.advance(1);
        w.sampleTimerTickForTest();
        QTRY_COMPARE(w.sampleBuffer().samplesLogged(), before + 1);
    }
}

QByteArray settingsBytes(const WindowRig &rig)
{
    QFile file(rig.dir.filePath(QStringLiteral("DEFAULT.CFG")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class MainWindowExitTest : public QObject {
    Q_OBJECT

    // Saves the whole log as Save As does; a name in a folder that is not there makes the save fail.
    static void save(WindowRig &rig, bool succeeds)
    {
        const QString path = rig.dir.filePath(succeeds ? QStringLiteral("log.txt") : QStringLiteral("gone/log.txt"));
        rig.dialogs.saveNames = {path};
        rig.dialogs.messages.clear();
        rig.item("Save_As")->trigger();
        QCOMPARE(rig.window->windowTitle().endsWith(path), succeeds);
        QCOMPARE(rig.dialogs.messages.size(), succeeds ? 0 : 1);  // the failure is told
    }

    // Exports the whole log as CSV; the same failing folder as above.
    static void exportCsv(WindowRig &rig, bool succeeds)
    {
        const QString path = rig.dir.filePath(succeeds ? QStringLiteral("log.csv") : QStringLiteral("gone/log.csv"));
        const QString caption = rig.window->windowTitle();
        rig.dialogs.saveNames = {path};
        rig.dialogs.messages.clear();
        rig.item("EXPORT_CSV")->trigger();
        QCOMPARE(QFileInfo::exists(path), succeeds);
        QCOMPARE(rig.window->windowTitle(), caption);  // an export names no file in the caption
        QCOMPARE(rig.dialogs.messages.size(), succeeds ? 0 : 1);
    }

private slots:
    void questionsSayWhatWouldBeLost_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("story");  // what happens before the question, step by step
        QTest::addColumn<QString>("informative");
        for (const QString &q : {kQuit, kClear}) {
            const QByteArray which = q == kQuit ? "quit" : "clear";
            QTest::addRow("%s: nothing logged", which.data()) << q << ""
                                                              << "";
            QTest::addRow("%s: one sample, never saved", which.data()) << q << "log1"
                                                                       << "1 sample logged and not saved will be lost.";
            QTest::addRow("%s: three samples, never saved", which.data())
                << q << "log3"
                << "3 samples logged and not saved will be lost.";
            QTest::addRow("%s: all saved", which.data()) << q << "log3 save"
                                                         << "";
            QTest::addRow("%s: two more since the save", which.data())
                << q << "log3 save log2"
                << "2 samples logged since the last save will be lost.";
            QTest::addRow("%s: the save failed", which.data()) << q << "log3 fail"
                                                               << "3 samples logged and not saved will be lost.";
            QTest::addRow("%s: saved, then a save failed", which.data())
                << q << "log3 save log1 fail"
                << "1 sample logged since the last save will be lost.";
            QTest::addRow("%s: saved, then the buffer cleared", which.data())
                << q << "log3 save clear log2"
                << "2 samples logged and not saved will be lost.";
            QTest::addRow("%s: saved, cleared, nothing logged", which.data()) << q << "log3 save clear"
                                                                              << "";
            QTest::addRow("%s: exported as CSV", which.data()) << q << "log3 csv"
                                                               << "";
            QTest::addRow("%s: two more since the CSV export", which.data())
                << q << "log3 csv log2"
                << "2 samples logged since the last save will be lost.";
            QTest::addRow("%s: the CSV export failed", which.data()) << q << "log3 csvfail"
                                                                     << "3 samples logged and not saved will be lost.";
        }
    }
    void questionsSayWhatWouldBeLost()
    {
        QFETCH(QString, question);
        QFETCH(QString, story);
        QFETCH(QString, informative);
        WindowRig rig;
        rig.window->show();
        for (const QString &step : story.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step.startsWith(QLatin1String("log")))
                logSamples(rig, step.mid(3).toInt());
            else if (step == QLatin1String("save") || step == QLatin1String("fail"))
                save(rig, step == QLatin1String("save"));
            else if (step == QLatin1String("csv") || step == QLatin1String("csvfail"))
                exportCsv(rig, step == QLatin1String("csv"));
            else if (step == QLatin1String("clear")) {
                rig.dialogs.answers = {MessageAnswer::Yes};
                rig.window->CLEAR_MEMORY();
            }
        }
        rig.dialogs.messages.clear();
        QSignalSpy ended(rig.window.get(), &MainWindow::exitConfirmed);

        rig.dialogs.answers = {MessageAnswer::No};
        if (question == kQuit)
            rig.item("Exit")->trigger();
        else
            rig.item("CLEAR_LOG")->trigger();

        QCOMPARE(rig.dialogs.texts(), QStringList{question});
        const MessageRequest &asked = rig.dialogs.messages.first();
        QCOMPARE(asked.title, QStringLiteral("Vantrel"));
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.informative, informative);
        QCOMPARE(asked.defaultAnswer, informative.isEmpty() ? MessageAnswer::Yes : MessageAnswer::No);
        // No changes nothing, whatever was at stake.
        QCOMPARE(ended.count(), 0);
        QVERIFY(rig.window->isVisible());
    }

    // The run logs on while the question waits: what it says is at stake is what Yes would lose then,
    // also when everything was saved as it opened.
    void openQuestionFollowsTheRun_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("quit") << kQuit;
        QTest::newRow("clear") << kClear;
    }
    void openQuestionFollowsTheRun()
    {
        QFETCH(QString, question);
        WindowRig rig;
        rig.window->show();
        logSamples(rig, 3);
        save(rig, true);
        rig.dialogs.messages.clear();
        rig.dialogs.answers = {MessageAnswer::No};
        rig.dialogs.whileOpen = [&] { logSamples(rig, 2); };
        rig.item(question == kQuit ? "Exit" : "CLEAR_LOG")->trigger();

        QCOMPARE(rig.dialogs.texts(), QStringList{question});
        const MessageRequest &asked = rig.dialogs.messages.first();
        QCOMPARE(asked.informative, QString());  // all saved as it opened
        QVERIFY(asked.update);
        const MessageUpdate now = asked.update();
        QCOMPARE(now.informative, QStringLiteral("2 samples logged since the last save will be lost."));
        QCOMPARE(now.defaultAnswer, MessageAnswer::No);
    }

    // The desktop's logout: asked where the session manager allows it, ended at once where it does not.
    void logoutEndsAsAConfirmedExit_data()
    {
        QTest::addColumn<bool>("mayAsk");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("asked, No cancels the logout") << true << MessageAnswer::No << false;
        QTest::newRow("asked, Yes") << true << MessageAnswer::Yes << true;
        QTest::newRow("no interaction allowed") << false << MessageAnswer::No << true;
    }
    void logoutEndsAsAConfirmedExit()
    {
        QFETCH(bool, mayAsk);
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, goesOn);
        WindowRig rig;
        rig.window->show();
        logSamples(rig, 2);
        rig.window->chooseRate(5000);
        QSignalSpy ended(rig.window.get(), &MainWindow::exitConfirmed);

        rig.dialogs.answers = {answer};
        QCOMPARE(rig.window->commitSessionData(mayAsk), goesOn);

        if (mayAsk) {
            QCOMPARE(rig.dialogs.texts(), QStringList{kQuit});
            QCOMPARE(rig.dialogs.messages.first().informative,
                     QStringLiteral("2 samples logged and not saved will be lost."));
            QCOMPARE(rig.dialogs.messages.first().defaultAnswer, MessageAnswer::No);
        } else {
            QVERIFY(rig.dialogs.messages.isEmpty());
        }
        QCOMPARE(ended.count(), goesOn ? 1 : 0);
        QCOMPARE(rig.link.isOpen(), !goesOn);
        QCOMPARE(rig.window->sampleTimer().isActive(), !goesOn);
        QCOMPARE(settingsBytes(rig), goesOn ? QByteArray("\x01\x05\x00\x00\x00\x00\x01", 7) : QByteArray());

        // Once ended, a second request or a late close does not end it again.
        QCOMPARE(rig.window->commitSessionData(true), goesOn);
        QCOMPARE(ended.count(), goesOn ? 1 : 0);
    }

    // What SIGTERM, SIGINT and SIGHUP run: no question, the port closed, the settings written.
    void signalEndsWithoutAQuestion()
    {
        WindowRig rig;
        rig.window->show();
        logSamples(rig, 2);
        QSignalSpy ended(rig.window.get(), &MainWindow::exitConfirmed);
        rig.window->endWithoutAsking();
        QVERIFY(rig.dialogs.messages.isEmpty());
        QCOMPARE(ended.count(), 1);
        QVERIFY(!rig.link.isOpen());
        QVERIFY(!rig.window->sampleTimer().isActive());
        QCOMPARE(settingsBytes(rig), QByteArray("\x01\x01\x00\x00\x00\x00\x01", 7));
        rig.window->close();  // the application's quit closes the window: no question then
        QVERIFY(rig.dialogs.messages.isEmpty());
        QVERIFY(!rig.window->isVisible());
        QCOMPARE(ended.count(), 1);
    }

    // A signal while a question is open ends the program; the question's answer then changes nothing.
    void signalWhileAQuestionIsOpen_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("quit, Yes") << kQuit << MessageAnswer::Yes;
        QTest::newRow("quit, No") << kQuit << MessageAnswer::No;
        QTest::newRow("clear, Yes") << kClear << MessageAnswer::Yes;
        QTest::newRow("logout, No") << QStringLiteral("logout") << MessageAnswer::No;
    }
    void signalWhileAQuestionIsOpen()
    {
        QFETCH(QString, question);
        QFETCH(MessageAnswer, answer);
        WindowRig rig;
        rig.window->show();
        logSamples(rig, 3);
        QSignalSpy ended(rig.window.get(), &MainWindow::exitConfirmed);
        rig.dialogs.whileOpen = [&] {
            rig.dialogs.whileOpen = nullptr;
            rig.window->endWithoutAsking();
        };
        rig.dialogs.answers = {answer};
        if (question == kQuit) {
            QVERIFY(rig.window->close());  // the program is ending: the close goes through
        } else if (question == kClear) {
            rig.window->CLEAR_MEMORY();
        } else {
            QVERIFY(rig.window->commitSessionData(true));  // ended already: the logout must not be cancelled
        }
        QCOMPARE(ended.count(), 1);
        QVERIFY(!rig.link.isOpen());
        QCOMPARE(settingsBytes(rig).size(), 7);
        QCOMPARE(rig.window->sampleBuffer().samplesLogged(), 3);  // nothing cleared after the end
    }
};

QTEST_MAIN(MainWindowExitTest)
#include "main_window_exit_test.moc"
