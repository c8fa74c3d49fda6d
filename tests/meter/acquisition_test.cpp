// The life of a run through the real window: Start, Stop, a refused port, the watchdog, relative mode
// and the full buffer, on a fake port with scripted answers.
#include "panel.h"
#include "window_rig.h"

#include "datalog/data_log_view.h"
#include "datalog/sample_buffer.h"
#include "datalog/widgets/memory_bar.h"
#include "display/widgets/gauge_controller.h"
#include "meter/acquisition.h"
#include "meter/run_messages.h"

#include "graph/widgets/graph_widget.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <cerrno>
#include <cstring>

using namespace vantrel;

namespace {

// The command states of the two run states, as a test reads them back.
void sendRelative(WindowRig &rig)
{
    // Builds a frame that is valid in every other way, so that a test which sends it sees the
    // effect of REL alone.
    MeterDisplay rel = WindowRig::volts("0.012");
    rel.rel = true;
    rig.send(rel);
}

// Checks the whole run state with one flag: Start and the COM and RATE menus are enabled only
// while stopped, while Stop, both timers and RUNNING follow the run. A failed QCOMPARE returns
// from this helper only, so the calling test goes on, already marked as failed.
void verifyCommands(WindowRig &rig, bool running)
{
    QCOMPARE(rig.item("MENU_START")->isEnabled(), !running);
    QCOMPARE(rig.button("CMD_PLAY")->isEnabled(), !running);
    QCOMPARE(rig.item("MENU_STOP")->isEnabled(), running);
    QCOMPARE(rig.button("CMD_STOP")->isEnabled(), running);
    QCOMPARE(rig.widget<QMenu>("COM")->isEnabled(), !running);
    QCOMPARE(rig.widget<QMenu>("RATE")->isEnabled(), !running);
    QCOMPARE(rig.widget<QMenu>("COM")->menuAction()->isEnabled(), !running);  // greyed in the Option menu
    QCOMPARE(rig.widget<QMenu>("RATE")->menuAction()->isEnabled(), !running);
    QCOMPARE(rig.window->acquisition().UNLINK_TIMER().isActive(), running);
    QCOMPARE(rig.window->sampleTimer().isActive(), running);
    QCOMPARE(rig.window->runState().RUNNING, running);
}

}  // namespace

// Each test builds its own WindowRig, starts a run through the menu, the button or
// START_ACQUISITION, and feeds bytes or whole frames into the fake link. The rig's dialogs record
// every request and give scripted answers, so a test reads back what the user would have been
// told. Timer periods are cut to milliseconds where a test waits for them.
class AcquisitionTest : public QObject {
    Q_OBJECT
private slots:
    void startOpensThePortAndStopClosesIt()
    {
        WindowRig rig;
        // The port is chosen before the start because the COM menu is disabled during a run.
        rig.item("COM2")->trigger();
        rig.button("CMD_PLAY")->click();

        verifyCommands(rig, true);
        QVERIFY(rig.link.isOpen());
        QCOMPARE(rig.link.portNumber(), 2);
        // 4800 baud, no parity, 8 data bits, 1 stop bit.
        QCOMPARE(rig.link.settingsGiven.last(), QStringLiteral("4800,n,8,1"));
        // A run begins at threshold 9; thresholdAlternatesUntilFramesLineUp shows when it moves to
        // 10 and back.
        QCOMPARE(rig.link.threshold(), 9);
        // The link may look for a lost device only during a run, so each way of ending one is
        // checked to switch this off again.
        QVERIFY(rig.link.retryWhileLost);
        QCOMPARE(rig.window->sampleTimer().interval(), 200);
        QCOMPARE(rig.window->acquisition().UNLINK_TIMER().interval(), 15000);
        QVERIFY(rig.dialogs.messages.isEmpty());

        rig.item("MENU_STOP")->trigger();
        verifyCommands(rig, false);
        QVERIFY(!rig.link.isOpen());
        QVERIFY(!rig.link.retryWhileLost);
        // A stop by the user sets STOPPED. A No to the watchdog and a full buffer leave it as it
        // was, as later tests check.
        QVERIFY(rig.window->runState().STOPPED);

        // A second start opens the port again.
        rig.item("MENU_START")->trigger();
        QCOMPARE(rig.link.openCalls, 2);
        verifyCommands(rig, true);
    }

    void startTwiceOnlyResetsMinMax()
    {
        WindowRig rig;
        rig.window->START_ACQUISITION();
        // A frame without REL makes STOPPED false, so the check after the second start can tell
        // whether that start touched it.
        rig.send(WindowRig::volts("1.234"));
        QVERIFY(!rig.window->runState().STOPPED);
        // Both counts are taken after the first start, so the comparisons below measure the second
        // one alone.
        const int thresholds = rig.link.thresholdsSet.size();
        const int discards = rig.link.discardCalls;

        rig.window->START_ACQUISITION();
        QVERIFY(!rig.window->runState().STOPPED);
        QCOMPARE(rig.link.openCalls, 1);
        QCOMPARE(rig.link.thresholdsSet.size(), thresholds);
        QCOMPARE(rig.link.discardCalls, discards);
        // This is the visible effect of a second start: minimum and maximum begin again while
        // port, threshold and pending bytes are left alone.
        QVERIFY(rig.window->runState().MINMAX_RESET);
        QVERIFY(rig.window->runState().NEW_READING);
        verifyCommands(rig, true);
    }

    void stopTwiceIsHarmless()
    {
        WindowRig rig;
        rig.window->START_ACQUISITION();
        rig.window->STOP_ACQUISITION();
        rig.window->STOP_ACQUISITION();
        // The second stop must not reach the port, so one close is counted for two calls.
        QCOMPARE(rig.link.closeCalls, 1);
        verifyCommands(rig, false);
        QVERIFY(rig.dialogs.messages.isEmpty());
    }

    void refusedPortTellsWhichAndWhy_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("settingsAccepted");
        QTest::addColumn<QString>("text");
        QTest::newRow("open refused") << 2 << true << "Cannot open COM 2!";
        // Here the link refuses the settings as well as the open; the user must get the same kind
        // of text, naming the port.
        QTest::newRow("settings refused") << 3 << false << "Cannot open COM 3!";
        QTest::newRow("port 4") << 4 << true << "Cannot open COM 4!";
    }
    void refusedPortTellsWhichAndWhy()
    {
        QFETCH(int, port);
        QFETCH(bool, settingsAccepted);
        QFETCH(QString, text);
        WindowRig rig;
        // Applies to every row; the rows differ in the port number and in whether the settings are
        // accepted.
        rig.link.openSucceeds = false;
        rig.link.settingsAccepted = settingsAccepted;
        rig.link.errorDetail = QStringLiteral("/dev/ttyS1: Permission denied");
        rig.item(qPrintable(QStringLiteral("COM%1").arg(port)))->trigger();
        rig.button("CMD_PLAY")->click();

        QCOMPARE(rig.dialogs.messages.size(), 1);
        const MessageRequest &m = rig.dialogs.messages.first();
        QCOMPARE(m.text, text);
        QCOMPARE(m.title, QStringLiteral("Vantrel"));
        QCOMPARE(m.icon, MessageIcon::Exclamation);
        QCOMPARE(m.buttons, MessageButtons::Ok);
        // The link's own error detail is compared only where the settings were accepted; the other
        // row leaves the detail unchecked.
        if (settingsAccepted)
            QCOMPARE(m.detail, rig.link.errorDetail);
        // A refused start must leave the idle state complete: a COM menu still disabled would keep
        // the user from picking another port below.
        verifyCommands(rig, false);
        QVERIFY(!rig.link.isOpen());
        QVERIFY(!rig.link.retryWhileLost);

        // The user picks a port that works and starts again.
        rig.link.openSucceeds = rig.link.settingsAccepted = true;
        rig.item("COM1")->trigger();
        rig.button("CMD_PLAY")->click();
        verifyCommands(rig, true);
        QCOMPARE(rig.link.portNumber(), 1);
    }

    // A lock file that a program left empty when it ended names nobody to close: Start offers to remove it,
    // under the system's refusal, and opens the port at once on Yes.
    void aLeftLockIsOfferedForRemoval_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        // An empty text means that the removal works.
        QTest::addColumn<QString>("removeFailure");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("told");  // the texts after the question
        QTest::newRow("yes") << MessageAnswer::Yes << QString() << true << QStringList{};
        QTest::newRow("no") << MessageAnswer::No << QString() << false << QStringList{};
        QTest::newRow("yes, but it cannot be removed")
            << MessageAnswer::Yes << QStringLiteral("The lock file /run/lock/LCK..ttyS1 cannot be removed: ...")
            << false << QStringList{QStringLiteral("Cannot open COM 2!")};
    }
    void aLeftLockIsOfferedForRemoval()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, removeFailure);
        QFETCH(bool, running);
        QFETCH(QStringList, told);
        WindowRig rig;
        // The open fails at first in every row. The "yes" row still expects a run, so the port has
        // to be opened again after the lock is removed.
        rig.link.openSucceeds = false;
        rig.link.leftLock = QStringLiteral("/dev/ttyS1 is locked by an empty lock file. Remove it?");
        rig.link.removeFailure = removeFailure;
        rig.dialogs.answers = {answer};
        rig.item("COM2")->trigger();
        rig.button("CMD_PLAY")->click();

        // Skips the question itself, so only messages that follow the answer are compared: none
        // after a Yes that works or after a No.
        QCOMPARE(rig.dialogs.texts().mid(1), told);
        const MessageRequest &asked = rig.dialogs.messages.first();
        // One box carries both parts: the refusal of the port on the first line and the question
        // about the lock below it.
        QCOMPARE(asked.text, QStringLiteral("Cannot open COM 2!\n") + rig.link.leftLock);
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.defaultAnswer, MessageAnswer::No);
        // Both the default and the unattended answer are No, so a lock file is removed only on a
        // deliberate Yes.
        QCOMPARE(asked.unattendedAnswer, MessageAnswer::No);
        QCOMPARE(rig.link.removeCalls, answer == MessageAnswer::Yes ? 1 : 0);
        // After a failed removal the last box is the plain refusal of the port, with the reason
        // for the failure as its detail.
        if (!told.isEmpty())
            QCOMPARE(rig.dialogs.messages.last().detail, removeFailure);
        verifyCommands(rig, running);
        QCOMPARE(rig.link.isOpen(), running);
        QCOMPARE(rig.link.retryWhileLost, running);
    }

    void watchdogYesGoesOnAndNoEndsTheRun()
    {
        WindowRig rig;
        // 30 ms takes the place of the 15000 ms that a normal run uses.
        rig.window->acquisition().setWatchdogPeriodForTest(30);
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("1.234"));  // a frame without REL: STOPPED becomes false
        // Answers are used in order: the Yes lets the run go on, the silence lasts another period,
        // and the second question gets the No.
        rig.dialogs.answers = {MessageAnswer::Yes, MessageAnswer::No};

        // Runs the event loop until both questions have been asked, since the timer cannot fire
        // without it.
        QTRY_COMPARE(rig.dialogs.messages.size(), 2);
        for (const MessageRequest &m : std::as_const(rig.dialogs.messages)) {
            QCOMPARE(m.text, QStringLiteral("No data for more than 10sec, Continue?"));
            QCOMPARE(m.title, QStringLiteral("Warning"));
            QCOMPARE(m.icon, MessageIcon::Question);
            QCOMPARE(m.buttons, MessageButtons::YesNo);
            QCOMPARE(m.unattendedAnswer, MessageAnswer::Yes);  // the answer that logs on
        }
        QVERIFY(!rig.window->runState().RUNNING);
        QVERIFY(!rig.link.isOpen());
        QVERIFY(!rig.link.retryWhileLost);
        QVERIFY(!rig.window->runState().STOPPED);  // the No keeps STOPPED as it was
        QVERIFY(!rig.window->acquisition().UNLINK_TIMER().isActive());
        QVERIFY(!rig.window->sampleTimer().isActive());
        QVERIFY(!rig.window->gauge().ANALOG_TIMER().isActive());
        QVERIFY(rig.item("MENU_START")->isEnabled());
        QVERIFY(rig.widget<QMenu>("COM")->isEnabled());
        // More than three watchdog periods pass, so a timer still running after the No would have
        // asked a third time.
        QTest::qWait(100);
        QCOMPARE(rig.dialogs.messages.size(), 2);

        // The next start still refuses a first frame in relative mode.
        rig.window->START_ACQUISITION();
        sendRelative(rig);
        // value(2) is the third text, after the two watchdog questions; it gives an empty string
        // instead of failing an index check when no third box came.
        QCOMPARE(rig.dialogs.texts().value(2), QStringLiteral("Please disable relative mode before acquiring data"));
        QVERIFY(!rig.window->runState().RUNNING);
    }

    void bytesKeepTheWatchdogQuietEvenWhenInvalid()
    {
        WindowRig rig;
        rig.window->acquisition().setWatchdogPeriodForTest(80);
        rig.window->START_ACQUISITION();
        // 8 rounds of 25 ms make about 200 ms, more than two watchdog periods of 80 ms, while each
        // gap between bytes stays well below one.
        for (int i = 0; i < 8; ++i) {
            // Ten bytes are enough for a threshold of 9 or 10, so the feed is delivered whichever
            // of the two is set.
            rig.link.feed(QByteArray(10, '\x55'));
            QTest::qWait(25);
        }
        QVERIFY(rig.dialogs.messages.isEmpty());
        QVERIFY(rig.window->runState().RUNNING);
    }

    void bytesWithoutAFrameAreToldOnceASpell()
    {
        WindowRig rig;
        // Far longer than the test, so the question about missing data cannot mix with the noise
        // warnings counted here.
        rig.window->acquisition().setWatchdogPeriodForTest(10000);
        rig.window->acquisition().setNoisePeriodForTest(60);
        rig.window->START_ACQUISITION();
        // Feeds ten bytes that hold no frame about every 10 ms, for roughly the given time; the
        // waits let the timers run.
        const auto noise = [&](int ms) {
            for (int waited = 0; waited < ms; waited += 10) {
                rig.link.feed(QByteArray(10, '\x55'));
                QTest::qWait(10);
            }
        };
        // No port was chosen in this test, so the text must name COM 1, the port used by default.
        const QString warningText = linkNoiseText(QStringLiteral("COM 1"));
        noise(300);  // five periods of noise: one warning
        QCOMPARE(rig.dialogs.texts(), QStringList({warningText}));
        QCOMPARE(rig.dialogs.messages[0].title, QString::fromLatin1(kWarningTitle));
        QVERIFY(rig.window->runState().RUNNING);

        rig.send(WindowRig::volts("1.234"));  // frames come back: said once, after the handler
        // The noise may have left the threshold at 10, where a single frame waits for more bytes;
        // the second frame pushes the first one through.
        rig.send(WindowRig::volts("1.234"));
        QTRY_COMPARE(rig.dialogs.texts().size(), 2);
        QCOMPARE(rig.dialogs.texts().last(), framesBackText(QStringLiteral("COM 1")));
        noise(300);  // a new spell of noise is a new warning
        QCOMPARE(rig.dialogs.texts().size(), 3);
        QCOMPARE(rig.dialogs.texts().last(), warningText);
        // Stop ends the watch: noise after it says nothing.
        rig.window->STOP_ACQUISITION();
        // More than three noise periods, enough for a watch that was still running to warn again.
        noise(200);
        QCOMPARE(rig.dialogs.texts().size(), 3);
    }

    void framesBackWhileTheWarningIsOpenAreToldInIt()
    {
        WindowRig rig;
        rig.window->acquisition().setWatchdogPeriodForTest(10000);
        // Shorter than the feeding loop below, which lasts up to 10 x 10 ms = 100 ms, so the
        // warning opens while bytes still arrive.
        rig.window->acquisition().setNoisePeriodForTest(40);
        rig.window->START_ACQUISITION();
        QString informativeAtClose;
        rig.dialogs.whileOpen = [&] {
            rig.dialogs.whileOpen = nullptr;
            rig.send(WindowRig::volts("1.234"));  // twice: the reader may be waiting for two frames' bytes
            rig.send(WindowRig::volts("1.234"));
            QTest::qWait(20);  // the box's own loop goes on handling the port
            // Asks the open box for its present content, as the request's update function gives
            // it, instead of the text it was opened with.
            informativeAtClose = rig.dialogs.messages.last().update().informative;
        };
        // Stops feeding as soon as the warning is recorded.
        for (int i = 0; i < 10 && rig.dialogs.messages.isEmpty(); ++i) {
            rig.link.feed(QByteArray(10, '\x55'));
            QTest::qWait(10);
        }
        QTRY_VERIFY(!rig.dialogs.messages.isEmpty());
        QCOMPARE(informativeAtClose, framesBackText(QStringLiteral("COM 1")));
        // Longer than the 40 ms noise period, so a second box would have had time to appear.
        QTest::qWait(50);
        QCOMPARE(rig.dialogs.messages.size(), 1);  // no second box for what the first one said
    }

    void oneQuestionAtATime_data()
    {
        // The question the window asks before the watchdog's, or the title of the dialog it opens.
        QTest::addColumn<QString>("first");
        // An empty text stands for the case where no other dialog is opened and the watchdog asks
        // first.
        QTest::newRow("the watchdog's own question") << QString();
        QTest::newRow("the quit question, answered No") << "Are you sure to quit?";
        QTest::newRow("the clear question, answered No") << QString::fromLatin1(kClearQuestion);
        QTest::newRow("the save dialog, cancelled") << "Save As";
        QTest::newRow("the print dialog, cancelled") << "Print";
    }
    void oneQuestionAtATime()
    {
        QFETCH(QString, first);
        WindowRig rig;
        // Five of these periods fit into the 100 ms for which the first dialog stays open.
        rig.window->acquisition().setWatchdogPeriodForTest(20);
        rig.window->START_ACQUISITION();
        // While the first question is open, bytes arrive and several periods pass in its modal wait.
        rig.dialogs.whileOpen = [&rig] {
            rig.link.feed(QByteArray(10, '\x55'));
            QTest::qWait(100);
        };
        // In the watchdog's own row, Yes keeps the run alive so that a second question can follow,
        // and No ends it. In the other rows the first question is declined, and the watchdog's
        // then gets a No too.
        rig.dialogs.answers = {first.isEmpty() ? MessageAnswer::Yes : MessageAnswer::No, MessageAnswer::No};
        if (!first.isEmpty()) {
            if (first == QLatin1String(kClearQuestion))
                rig.window->CLEAR_MEMORY();
            else if (first == QLatin1String("Save As"))
                rig.window->SAVE_LOG_AS();
            else if (first == QLatin1String("Print"))
                rig.window->onPrintGraph();
            else
                rig.window->EXIT_PROGRAM();
            // Messages, save dialogs and print dialogs are recorded apart. Joined in one list, a
            // single comparison shows that the first dialog was the only one opened, although the
            // watchdog's period had passed several times.
            QStringList opened = rig.dialogs.texts();
            for (const SaveRequest &save : rig.dialogs.saves)
                opened << save.title;
            opened << QStringList(rig.dialogs.prints.size(), QStringLiteral("Print"));
            QCOMPARE(opened, QStringList{first});
            QVERIFY(rig.window->runState().RUNNING);
            QVERIFY(rig.window->acquisition().UNLINK_TIMER().isActive());  // the silence is still watched
        }
        // Counts all three kinds of dialog: the first one and the watchdog's question after it.
        QTRY_COMPARE(rig.dialogs.messages.size() + rig.dialogs.saves.size() + rig.dialogs.prints.size(), 2);
        QCOMPARE(rig.dialogs.messages.last().text, QStringLiteral("No data for more than 10sec, Continue?"));
        // The rule under test: the counts alone would not tell two boxes in a row from two boxes
        // on top of each other.
        QCOMPARE(rig.dialogs.mostOpenAtOnce, 1);
        QVERIFY(!rig.window->runState().RUNNING);
    }

    void lostDeviceEndsInTheNoDataQuestion()
    {
        WindowRig rig;
        rig.window->acquisition().setWatchdogPeriodForTest(30);
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("5.000"));
        rig.link.loseDevice();
        rig.dialogs.answers = {MessageAnswer::No};
        // Losing the device opens no box of its own; the single message is the watchdog's, asked
        // once the silence has lasted a full period.
        QTRY_COMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages.first().text, QStringLiteral("No data for more than 10sec, Continue?"));
        verifyCommands(rig, false);
    }

    void relativeModeOnTheFirstFrameStopsTheRun()
    {
        WindowRig rig;
        rig.window->START_ACQUISITION();
        MeterDisplay rel = WindowRig::volts("0.012");
        rel.rel = true;
        // This must be the first frame of the run. After one without REL the same frame is shown
        // normally, as the next test checks.
        rig.send(rel);

        QCOMPARE(rig.dialogs.messages.size(), 1);
        const MessageRequest &m = rig.dialogs.messages.first();
        QCOMPARE(m.text, QStringLiteral("Please disable relative mode before acquiring data"));
        QCOMPARE(m.title, QStringLiteral("Warning"));
        QCOMPARE(m.icon, MessageIcon::Exclamation);
        QCOMPARE(m.buttons, MessageButtons::Ok);
        verifyCommands(rig, false);
        QVERIFY(!rig.link.isOpen());
        // Unlike a No to the watchdog, this ending leaves STOPPED true.
        QVERIFY(rig.window->runState().STOPPED);
        QCOMPARE(rig.widget<QLabel>("DIGIT_LBL")->text(), QString());  // the LCD kept its blank start
    }

    void relativeModeLaterInTheRunIsShown()
    {
        WindowRig rig;
        rig.window->START_ACQUISITION();
        // The first frame carries no REL, so the check made at the beginning of a run is already
        // passed when REL appears.
        rig.send(WindowRig::volts("1.500"));
        MeterDisplay rel = WindowRig::volts("0.012");
        rel.rel = true;
        rig.send(rel);

        QVERIFY(rig.dialogs.messages.isEmpty());
        QVERIFY(rig.window->runState().RUNNING);
        QCOMPARE(rig.widget<QLabel>("FUNCTION_LBL")->text(), QStringLiteral("REL"));
        QCOMPARE(rig.widget<QLabel>("DIGIT_LBL")->text(), QStringLiteral("0.012"));
    }

    void onlyDataNotificationsWhileRunningAreDecoded()
    {
        WindowRig rig;
        // A line error is a notification too, but it brings no data, so it must not cause a read.
        rig.link.raiseLineError();
        QCOMPARE(rig.link.readCalls, 0);

        // Bytes that reach an idle program are read and dropped.
        QVERIFY(rig.link.open().ok);
        rig.send(WindowRig::volts("1.234"));
        // The bytes must be read even though nothing uses them; left in place, they would still be
        // waiting at the next start.
        QCOMPARE(rig.link.readCalls, 1);
        QVERIFY(!rig.window->runState().NEW_READING);
        QCOMPARE(rig.widget<QLabel>("DIGIT_LBL")->text(), QString());
    }

    void thresholdAlternatesUntilFramesLineUp()
    {
        WindowRig rig;
        rig.window->START_ACQUISITION();
        // Nine bytes reach the starting threshold of 9 but hold no frame, so the threshold moves
        // to 10.
        rig.link.feed(QByteArray(9, '\x01'));
        QCOMPARE(rig.link.threshold(), 10);
        // Ten bytes without a frame move it back to 9: each failed chunk changes the threshold,
        // which shifts where the next chunk ends.
        rig.link.feed(QByteArray(10, '\x01'));
        QCOMPARE(rig.link.threshold(), 9);
        // Leaves the threshold at 10 for the last part of the test.
        rig.link.feed(QByteArray(9, '\x01'));
        QCOMPARE(rig.link.threshold(), 10);
        // At threshold 10 a lone frame waits for one more byte; then the chunk is cut after it.
        rig.send(WindowRig::volts("1.234"));
        QVERIFY(!rig.window->runState().NEW_READING);
        // The extra byte brings the waiting data to 10. The frame is found, the threshold returns
        // to 9 and the extra byte is dropped, so the next frame starts clean.
        rig.link.feed(QByteArray(1, '\x01'));
        QVERIFY(rig.window->runState().NEW_READING);
        QCOMPARE(rig.link.threshold(), 9);
        QVERIFY(rig.link.pending().isEmpty());
    }

    void fullBufferRefusesStart()
    {
        WindowRig rig;
        // Sets the flag directly instead of logging until the buffer is full; the refusal needs
        // nothing more.
        rig.window->sampleBufferForTest().BUFFER_FULL = true;
        rig.button("CMD_PLAY")->click();

        QCOMPARE(rig.dialogs.messages.size(), 1);
        const MessageRequest &m = rig.dialogs.messages.first();
        QCOMPARE(m.text, QStringLiteral("Buffer Full! Please reset buffer before continue."));
        QCOMPARE(m.title, QStringLiteral("Vantrel"));
        QCOMPARE(m.icon, MessageIcon::None);
        QCOMPARE(m.buttons, MessageButtons::Ok);
        // The buffer is checked before the port is opened, so a refused start never touches the
        // link.
        QCOMPARE(rig.link.openCalls, 0);
        verifyCommands(rig, false);
    }

    void bufferFillingDuringTheRunStopsIt()
    {
        WindowRig rig;
        SampleBuffer &buffer = rig.window->sampleBufferForTest();
        // All blocks but one count as used, so completing the current block fills the buffer.
        buffer.BLOCK_COUNT = kBufferBlocks - 1;
        buffer.BLOCK_POS = kBlockRecords;  // the next sample completes the last block
        bool quietWhileShown = false;
        rig.dialogs.whileOpen = [&] {
            // The states are collected into a flag because a failed QVERIFY in here would only
            // leave the lambda. They must hold while the box is open: its own event loop would
            // otherwise let timers and the port go on working.
            quietWhileShown = !rig.link.isOpen() && !rig.window->sampleTimer().isActive()
                              && !rig.window->acquisition().UNLINK_TIMER().isActive()
                              && panel<MemoryBar>(*rig.window, "MEMORY_BAR")->value() == 0.0;
        };
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("1.234"));

        QTRY_COMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY(quietWhileShown);  // port closed, timers off and the bar at 0 before the message
        // Later boxes in this test would run the hook again and overwrite the flag.
        rig.dialogs.whileOpen = nullptr;
        QCOMPARE(rig.dialogs.messages.first().text,
                 QStringLiteral("Buffer Full! Please reset buffer before continue."));
        QVERIFY(rig.window->sampleBuffer().BUFFER_FULL);
        verifyCommands(rig, false);
        QVERIFY(!rig.link.isOpen());
        QVERIFY(!rig.link.retryWhileLost);
        // The frame before made STOPPED false, and a stop caused by the full buffer does not set
        // it.
        QVERIFY(!rig.window->runState().STOPPED);
        QCOMPARE(rig.widget<QWidget>("MEMORY_BAR")->toolTip(), QStringLiteral("0 Min"));

        // Start is refused with the same message until the buffer is cleared.
        rig.button("CMD_PLAY")->click();
        QCOMPARE(rig.dialogs.texts(),
                 QStringList(2, QStringLiteral("Buffer Full! Please reset buffer before continue.")));
        verifyCommands(rig, false);
        rig.dialogs.answers = {MessageAnswer::Yes};
        // Clearing has to reset BUFFER_FULL as well, or the next start would be refused once more.
        rig.item("CLEAR_LOG")->trigger();
        rig.button("CMD_PLAY")->click();
        verifyCommands(rig, true);
        // Two refusals for the full buffer and one clear question; the start after it adds no
        // message.
        QCOMPARE(rig.dialogs.messages.size(), 3);  // the clear question only
        // STOPPED was false when this run started, yet the check of the first frame for REL must
        // work again.
        sendRelative(rig);
        QCOMPARE(rig.dialogs.texts().value(3), QStringLiteral("Please disable relative mode before acquiring data"));
        QVERIFY(!rig.window->runState().RUNNING);
    }

    void unwritableBufferFileStopsTheRunAndSaysSo()
    {
        WindowRig rig;
        // An ordinary file stands where the buffer path needs a directory, so opening
        // file/BUFFER.SWP below it fails with ENOTDIR.
        QFile blocker(rig.dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SampleBuffer &buffer = rig.window->sampleBufferForTest();
        buffer.filePath = rig.dir.filePath(QStringLiteral("file/BUFFER.SWP"));
        // 999 samples logged before, as a run would have left them; the next completes block 0, whose write fails.
        buffer.BLOCK_RECORDS.fill(SampleRecord{{9, 0, 0, 1, 0, 0, 0, 0}});
        // Positions count from 1, so this is the last free place in the block and one more sample
        // completes it.
        buffer.BLOCK_POS = kBlockRecords;
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("1.234"));

        QTRY_COMPARE(rig.dialogs.messages.size(), 1);
        const MessageRequest &m = rig.dialogs.messages.first();
        // The expected text is built from the same system message, so the comparison holds in
        // whatever language the system reports errors.
        QCOMPARE(m.text, blockWriteFailedMessage(buffer.filePath, QString::fromLocal8Bit(std::strerror(ENOTDIR))));
        QCOMPARE(m.title, QStringLiteral("Vantrel"));
        QCOMPARE(m.icon, MessageIcon::Exclamation);
        verifyCommands(rig, false);
        QVERIFY(rig.window->runState().STOPPED);
        // The block counts as part of the log although its write failed; the waiting copy in
        // pendingBlocks stands in for it.
        QCOMPARE(rig.window->sampleBuffer().BLOCK_COUNT, std::int16_t(1));
        QCOMPARE(rig.window->sampleBuffer().pendingBlocks.size(), std::size_t(1));  // kept, not lost
        QCOMPARE(panel<GraphWidget>(*rig.window, "GRAPH_CWGraph")->pointCount(),
                 1);  // the graph shows what the log holds

        // The unwritten block is still the log: paging shows it and Save writes it.
        rig.window->onPageDown();
        rig.button("CMD_PAGEUP")->click();
        const QString page = panel<QPlainTextEdit>(*rig.window, "DATA_LOG_TXT")->toPlainText();
        // The page ends each record with a line break, so a complete block gives exactly
        // kBlockRecords of them.
        QCOMPARE(page.count(QLatin1Char('\n')), kBlockRecords);
        QVERIFY(page.endsWith(QStringLiteral("1.234 V\n")));
        // The page must come from the block kept in memory; a try at the missing file would leave
        // this note in the text.
        QVERIFY(!page.contains(QStringLiteral("could not be read")));
        const QString saved = rig.dir.filePath(QStringLiteral("log.txt"));
        rig.dialogs.saveNames = {saved};
        rig.item("Save_As")->trigger();
        // Still only the message about the failed write: saving raised no further box.
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QFile text(saved);
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray lines = text.readAll();
        QCOMPARE(lines.count('\n'), kBlockRecords);
        // The saved file ends its lines with CR LF and writes the unit directly after the number,
        // unlike the page, which has a blank there.
        QVERIFY(lines.endsWith("1.234V\r\n"));
    }

    void secondCopyCannotLogIntoTheSameBuffer()
    {
        WindowRig first;
        first.window->START_ACQUISITION();
        QVERIFY(first.window->runState().RUNNING);

        // The second window gets its own link, dialogs and clock, so the buffer directory is all
        // that it shares with the first. They are declared before the window that holds pointers
        // to them, and so are destroyed after it.
        FakeSerialLink link;
        ScriptedDialogs dialogs;
        FakeClock clock;
        MainWindow second(first.dir.path(), &link, &dialogs, &clock);
        second.START_ACQUISITION();
        QVERIFY(!second.runState().RUNNING);
        // The start must be refused before the port is opened, while the first window goes on
        // logging.
        QCOMPARE(link.openCalls, 0);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Vantrel"));
        // The wording is left open; the test only asks that the user is told something.
        QVERIFY(!dialogs.messages.first().text.isEmpty());
    }
};

// Real windows and widgets are created here, so the tests need a full QApplication and a Qt
// platform to run on.
QTEST_MAIN(AcquisitionTest)
#include "acquisition_test.moc"
