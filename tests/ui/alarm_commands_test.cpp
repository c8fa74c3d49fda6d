// Limits set through "Limits..." and an alarm through the real window: the LCD's colour, the limits on
// the graph, the sound until the alarm is over or silenced, the Alarms window and its CSV, and the
// command's trouble told beside the window without holding it.
#include "window_rig.h"

#include "display/widgets/large_reading_panel.h"
#include "display/widgets/lcd_panel.h"
#include "graph/widgets/graph_widget.h"
#include "session/alarm_csv.h"
#include "settings/limits_file.h"
#include "ui/alarm_commands.h"
#include "ui/alarms_window.h"
#include "ui/large_reading_window.h"
#include "ui/limits_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <sys/stat.h>

using namespace vantrel;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// DC volt limits typed into the Limits dialog, opened from its menu item, and OK pressed.
void setLimits(WindowRig &rig, const char *high, const char *hysteresis, const char *program = "", bool stopRun = false)
{
    rig.item("limits")->trigger();
    LimitsDialog *dialog = rig.window->limitsDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->shownFunction(), FuncIndex::DcVolts);
    dialog->highEdit->setText(QString::fromLatin1(high));
    dialog->hysteresisEdit->setText(QString::fromLatin1(hysteresis));
    dialog->programEdit->setText(QString::fromLatin1(program));
    dialog->stopCheck->setChecked(stopRun);
    dialog->buttons->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!dialog->isVisible());
}

void logVolts(WindowRig &rig, const char *digits)
{
    MainWindow &w = *rig.window;
    if (!w.runState().RUNNING)
        w.START_ACQUISITION();
    const qint64 before = w.sampleBuffer().samplesLogged();
    rig.send(WindowRig::volts(digits));
    rig.clock.advance(1);
    w.sampleTimerTickForTest();
    QCOMPARE(w.sampleBuffer().samplesLogged(), before + 1);
}

QColor digitColour(WindowRig &rig)
{
    return rig.widget<LcdPanel>("DIGIT_FRAME")->DIGIT_LBL->palette().color(QPalette::WindowText);
}

QStringList rowTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int c = 0; c < item->columnCount(); ++c)
        texts << item->text(c);
    return texts;
}

}  // namespace

class AlarmCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void limitsKeptInTheirOwnFile()
    {
        WindowRig rig;
        const QByteArray settings("\x01\x00\x02\x01\x00\x00\x01", 7);
        const QString settingsPath = QDir(rig.dir.path()).filePath(QStringLiteral("DEFAULT.CFG"));
        QFile cfg(settingsPath);
        QVERIFY(cfg.open(QIODevice::WriteOnly) && cfg.write(settings) == 7);
        cfg.close();

        setLimits(rig, "5.25", "50m");
        AlarmLimits expected;
        expected.functions[indexOf(FuncIndex::DcVolts)] = makeFunctionLimits("5.25", "", "50m").value;
        QCOMPARE(rig.window->session().limits(), expected);
        QCOMPARE(bytesOf(limitsFilePath(rig.dir.path())), limitsToBytes(expected));
        QCOMPARE(bytesOf(settingsPath), settings);

        // The next start of the program reads them back, and the dialog shows them as typed.
        rig.window.reset();
        rig.window = std::make_unique<MainWindow>(rig.dir.path(), &rig.link, &rig.dialogs, &rig.clock);
        QCOMPARE(rig.window->session().limits(), expected);
        rig.window->editLimits();
        QCOMPARE(rig.window->limitsDialog()->hysteresisEdit->text(), QStringLiteral("50m"));
        QVERIFY(rig.dialogs.messages.isEmpty());
    }

    // LIMITS.CFG made a FIFO or a folder while the window runs: OK says so at once, without opening it,
    // and the dialog stays open with the limits not in force; once the name is free, OK keeps them.
    void limitsThatCannotBeKeptAreSaidAndNotPutInForce_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("a FIFO") << true;
        QTest::newRow("a folder") << false;
    }
    void limitsThatCannotBeKeptAreSaidAndNotPutInForce()
    {
        QFETCH(bool, fifo);
        WindowRig rig;
        const QString path = limitsFilePath(rig.dir.path());
        QVERIFY(fifo ? ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0 : QDir().mkdir(path));
        rig.item("limits")->trigger();
        LimitsDialog *dialog = rig.window->limitsDialog();
        dialog->highEdit->setText(QStringLiteral("5.25"));
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(rig.dialogs.messages.size(), 1);
        const QString said = rig.dialogs.messages[0].text;
        QVERIFY2(said.startsWith(QStringLiteral("The limits could not be saved in ")), qPrintable(said));
        QVERIFY2(said.contains(fifo ? QStringLiteral("FIFO") : QStringLiteral("folder")), qPrintable(said));
        QVERIFY(dialog->isVisible());
        QCOMPARE(rig.window->session().limits(), AlarmLimits{});

        QVERIFY(fifo ? QFile::remove(path) : QDir().rmdir(path));
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY(rig.window->session().limits().of(FuncIndex::DcVolts).high.has_value());
        QCOMPARE(bytesOf(path), limitsToBytes(rig.window->session().limits()));
    }

    void alarmSeenHeardListedAndSaved()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        GraphWidget *graph = rig.widget<GraphWidget>("GRAPH_CWGraph");
        QAction *silence = rig.item("silenceAlarm");
        setLimits(rig, "5.25", "50m");
        const QColor green = digitColour(rig);

        logVolts(rig, "5.000");
        QVERIFY(!rig.sound.playing);
        QCOMPARE(graph->limitLines(), LimitLines{});
        QVERIFY(!silence->isEnabled());

        logVolts(rig, "5.300");
        QCOMPARE(digitColour(rig), QColor(255, 48, 48));
        QCOMPARE(graph->limitLines(), (LimitLines{5.25, std::nullopt}));
        QVERIFY(rig.sound.playing);
        QVERIFY(silence->isEnabled());

        w.showAlarms();
        AlarmsWindow *alarms = w.alarmCommands().alarmsWindow();
        QVERIFY(alarms && alarms->isVisible() && w.isEnabled());
        QCOMPARE(alarms->alarmList->topLevelItemCount(), 1);
        const QStringList started = rowTexts(alarms->alarmList->topLevelItem(0));
        QCOMPARE(started.mid(1), QStringList({"", "5.300V", "DC voltage", "above the high limit 5.25 V"}));
        QVERIFY(alarms->silenceButton->isEnabled());

        // Silenced, the alarm goes on without its sound; within the hysteresis it still lasts.
        silence->trigger();
        QVERIFY(!rig.sound.playing);
        QVERIFY(!silence->isEnabled() && !alarms->silenceButton->isEnabled());
        logVolts(rig, "5.310");
        logVolts(rig, "5.210");
        QVERIFY(!rig.sound.playing);
        QCOMPARE(digitColour(rig), QColor(255, 48, 48));
        QCOMPARE(alarms->alarmList->topLevelItem(0)->text(1), QString());
        QCOMPARE(alarms->alarmList->topLevelItem(0)->text(2), QStringLiteral("5.310V"));

        logVolts(rig, "5.200");
        QCOMPARE(digitColour(rig), green);
        QCOMPARE(graph->limitLines(), LimitLines{});
        QVERIFY(!rig.sound.playing && !silence->isEnabled());
        QVERIFY(!alarms->alarmList->topLevelItem(0)->text(1).isEmpty());

        // The next alarm is heard again, and listed under the first.
        logVolts(rig, "5.400");
        QVERIFY(rig.sound.playing);
        QCOMPARE(rig.sound.starts, 2);
        QCOMPARE(alarms->alarmList->topLevelItemCount(), 2);

        const QString csv = QDir(rig.dir.path()).filePath(QStringLiteral("alarms.csv"));
        rig.dialogs.saveNames = {csv};
        alarms->saveButton->click();
        QCOMPARE(rig.dialogs.saves.last().title, QStringLiteral("Save Alarms"));
        const QByteArray written = bytesOf(csv);
        QByteArray expected = QByteArray(kAlarmsCsvHeader) + "\r\n";
        for (const AlarmRecord &alarm : w.session().alarms())
            expected += alarmCsvLine(alarm);
        QCOMPARE(written, expected);
        QCOMPARE(written.count("\r\n"), 3);

        // Stop ends the alarm at its last sample, and with it the sound.
        w.STOP_ACQUISITION();
        QVERIFY(!rig.sound.playing);
        QCOMPARE(digitColour(rig), green);
    }

    // The user who left the bench is told when back: the alarm that stopped the run is seen and heard
    // until Silence Alarm, or the next Start; its row says the run stopped, at the alarm's own sample.
    void anAlarmThatStoppedTheRunIsToldUntilSilenced_data()
    {
        QTest::addColumn<bool>("silenced");
        QTest::newRow("Silence Alarm") << true;
        QTest::newRow("the next Start") << false;
    }
    void anAlarmThatStoppedTheRunIsToldUntilSilenced()
    {
        QFETCH(bool, silenced);
        WindowRig rig;
        MainWindow &w = *rig.window;
        GraphWidget *graph = rig.widget<GraphWidget>("GRAPH_CWGraph");
        QAction *silence = rig.item("silenceAlarm");
        setLimits(rig, "5.25", "", "", true);
        const QColor green = digitColour(rig);
        logVolts(rig, "5.000");
        logVolts(rig, "5.300");
        QVERIFY(!w.runState().RUNNING);
        QCOMPARE(w.sampleBuffer().samplesLogged(), 2);
        QCOMPARE(digitColour(rig), QColor(255, 48, 48));
        QCOMPARE(graph->limitLines(), (LimitLines{5.25, std::nullopt}));
        QVERIFY(rig.sound.playing && silence->isEnabled());

        w.showAlarms();
        AlarmsWindow *alarms = w.alarmCommands().alarmsWindow();
        const QStringList row = rowTexts(alarms->alarmList->topLevelItem(0));
        QCOMPARE(row[1], row[0] + QStringLiteral(", the run stopped"));
        QVERIFY(alarms->silenceButton->isEnabled());

        if (silenced)
            silence->trigger();
        else
            w.START_ACQUISITION();
        QVERIFY(!rig.sound.playing);
        QVERIFY(!silence->isEnabled() && !alarms->silenceButton->isEnabled());
        QCOMPARE(digitColour(rig), green);
        QCOMPARE(graph->limitLines(), LimitLines{});
        QCOMPARE(w.runState().RUNNING, !silenced);
        QCOMPARE(rig.sound.starts, 1);
    }

    // Clear memory empties the log the alarms were told at, and takes them with it: after it nothing
    // of an alarm is seen or heard, on the LCD, the large reading, the graph or the Alarms window,
    // whether it had stopped the run or still lasted; a run that goes on starts a new one.
    void clearMemoryTakesTheAlarmsWithTheLog_data()
    {
        QTest::addColumn<bool>("stopRun");
        QTest::newRow("an alarm that stopped the run") << true;
        QTest::newRow("an alarm that lasts") << false;
    }
    void clearMemoryTakesTheAlarmsWithTheLog()
    {
        QFETCH(bool, stopRun);
        WindowRig rig;
        MainWindow &w = *rig.window;
        GraphWidget *graph = rig.widget<GraphWidget>("GRAPH_CWGraph");
        QAction *silence = rig.item("silenceAlarm");
        setLimits(rig, "5.25", "", "", stopRun);
        const QColor green = digitColour(rig);
        logVolts(rig, "5.000");
        logVolts(rig, "5.300");
        QCOMPARE(w.runState().RUNNING, !stopRun);
        w.showAlarms();
        w.showLargeReading();
        AlarmsWindow *alarms = w.alarmCommands().alarmsWindow();
        const LargeReadingPanel *large = w.largeReadingWindow()->panel();
        QVERIFY(large->inAlarm() && rig.sound.playing && alarms->alarmList->topLevelItemCount() == 1);

        rig.dialogs.answers = {MessageAnswer::Yes};
        w.CLEAR_MEMORY();
        QCOMPARE(w.sampleBuffer().samplesLogged(), 0);
        QCOMPARE(digitColour(rig), green);
        QVERIFY(!large->inAlarm());
        QCOMPARE(graph->limitLines(), LimitLines{});
        QVERIFY(!rig.sound.playing && !silence->isEnabled() && !alarms->silenceButton->isEnabled());
        QCOMPARE(alarms->alarmList->topLevelItemCount(), 0);
        QVERIFY(!alarms->saveButton->isEnabled());
        QVERIFY(w.session().alarms().isEmpty());

        // The next reading shows green; the next sample beyond the limit is an alarm of its own.
        logVolts(rig, "5.100");
        QCOMPARE(digitColour(rig), green);
        QVERIFY(!large->inAlarm() && !rig.sound.playing);
        logVolts(rig, "5.300");
        QCOMPARE(digitColour(rig), QColor(255, 48, 48));
        QCOMPARE(rig.sound.starts, 2);
        QCOMPARE(alarms->alarmList->topLevelItemCount(), 1);
        QCOMPARE(w.session().alarms().first().start.record, w.session().alarms().first().worst.record);
    }

    // A command that cannot start is said once, in a box that does not hold the window or the run.
    void commandTroubleNeverHoldsTheWindow()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        setLimits(rig, "5.25", "", "/nonexistent/vantrel-alarm-program");
        logVolts(rig, "5.300");
        QTRY_VERIFY(w.alarmCommands().troubleBox());
        QMessageBox *box = w.alarmCommands().troubleBox();
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal() && box->windowModality() == Qt::NonModal);
        QCOMPARE(box->windowTitle(), QStringLiteral("Vantrel"));
        // A sentence of its own, though the runner's words are a clause for vantrel-log's "warning: ".
        QVERIFY2(box->text().startsWith(QStringLiteral("The alarm command /nonexistent/vantrel-alarm-program cannot "
                                                       "be started: "))
                     && box->text().endsWith(u'.'),
                 qPrintable(box->text()));
        QVERIFY(rig.dialogs.messages.isEmpty());
        QVERIFY(w.isEnabled());
        logVolts(rig, "5.310");  // the run logs on under it

        // Trouble while it is open joins it; after its OK the next has a box of its own.
        const QString first = box->text();
        w.alarmCommands().commandTrouble(QStringLiteral("the alarm command x ended with exit status 3"));
        QCOMPARE(w.alarmCommands().troubleBox(), box);
        QCOMPARE(box->text(), first + QStringLiteral("\nThe alarm command x ended with exit status 3."));
        box->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!w.alarmCommands().troubleBox());
        w.alarmCommands().commandTrouble(QStringLiteral("third"));
        QCOMPARE(w.alarmCommands().troubleBox()->text(), QStringLiteral("Third."));
    }
};

QTEST_MAIN(AlarmCommandsTest)
#include "alarm_commands_test.moc"
