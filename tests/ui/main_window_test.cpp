// The window as the user meets it: its start-up state, menus, buttons and shortcuts, the exit
// question, the LCD and the gauge after frames, and the log commands.
#include "file_bytes.h"
#include "help_beside.h"
#include "left_over.h"
#include "panel.h"
#include "window_rig.h"

#include "datalog/sample_buffer.h"
#include "datalog/sample_record.h"
#include "datalog/widgets/memory_bar.h"
#include "display/widgets/dial_widget.h"
#include "display/widgets/gauge_controller.h"
#include "display/widgets/lcd_panel.h"
#include "graph/widgets/graph_widget.h"
#include "meter/acquisition.h"
#include "meter/reading.h"
#include "ui/about_box.h"
#include "ui/help_viewer.h"
#include "ui/large_reading_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using namespace vantrel;

namespace {

QStringList itemTexts(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList menuRows(const QMenu *menu)
{
    // Separators become "-", so that one comparison covers the grouping as well as the order. The
    // texts keep their "&", which marks the mnemonic letter, so a changed mnemonic fails too.
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QByteArray settingsBytes(const WindowRig &rig)
{
    QFile file(rig.dir.filePath(QStringLiteral("DEFAULT.CFG")));
    // A missing file and an empty one both give an empty array. A test that has to tell them apart
    // must ask QFile::exists() as well.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The five menu groups, each of which must always show exactly one check mark.
const QList<QStringList> kMenuGroups = {
    {"COM1", "COM2", "COM3", "COM4"},
    {"SEC1", "SEC2", "SEC5", "SEC10", "SEC30", "SEC60"},
    {"WIDTH0", "WIDTH1", "WIDTH2", "WIDTH3", "WIDTH4", "WIDTH5"},
    {"SOLID", "STEP", "DASH", "DOT", "DASH_DOT"},
    {"NONE", "ESQUARE", "SSQUARE", "EDIAMOND", "SDIAMOND", "ASTERISK", "CROSS"},
};

// The checked items of every group, then FILL and Grid when checked.
QStringList checkedItems(const MainWindow &w)
{
    // The result follows the order of kMenuGroups and not the order of the clicks. A group with
    // two check marks would add an extra entry and one with none would lack its entry, so
    // comparing the whole list also checks the rule of one mark a group.
    QStringList out;
    for (const QStringList &group : kMenuGroups)
        for (const QString &item : group)
            if (w.menuItem(item)->isChecked())
                out << item;
    for (const char *toggle : {"FILL", "Grid"})
        if (w.menuItem(QString::fromLatin1(toggle))->isChecked())
            out << QString::fromLatin1(toggle);
    return out;
}

void writeSettings(const WindowRig &rig, const QByteArray &bytes)
{
    // Opening for writing alone truncates the file, so the given bytes become its whole content.
    // The checks return from this helper and not from the calling test, which goes on after a
    // failure with whatever the folder holds.
    QFile file(rig.dir.filePath(QStringLiteral("DEFAULT.CFG")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

// Each test builds its own WindowRig and drives the window through it. Dialogs are scripted:
// answers and file names are put into rig.dialogs before the command that will ask, and the
// requests are read back from its lists afterwards. A save dialog without a prepared name counts
// as cancelled. Readings come in through rig.send(), and sampling depends on timers, which is why
// those results are awaited with QTRY_COMPARE.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsIdleAndBlank()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *amplitudeCombo = panel<QComboBox>(w, "AMPLITUDE_COMBO");
        auto *logText = panel<QPlainTextEdit>(w, "DATA_LOG_TXT");
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        auto *graphModeCombo = panel<QComboBox>(w, "GRAPH_MODE_COMBO");
        auto *memoryBar = panel<MemoryBar>(w, "MEMORY_BAR");
        auto *sampleCombo = panel<QComboBox>(w, "SAMPLE_COMBO");
        QCOMPARE(w.objectName(), QStringLiteral("MAIN_FRM"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Vantrel 1.0"));
        // The state is a set of flags, so the maximized bit is tested by itself. It is already set
        // before the window has been shown.
        QVERIFY(w.windowState() & Qt::WindowMaximized);

        QCOMPARE(itemTexts(graphModeCombo), QStringList({"Zoom", "Pan", "Cursor"}));
        QCOMPARE(graphModeCombo->toolTip(), QStringLiteral("Drag a box over the area to zoom in"));
        // The order matters beyond the look of the list: a choice is passed on as an index, and
        // zoomAllPutsBothSelectorsBackToAuto picks index 10, "4", here and index 4, "100 samples",
        // in the sample list.
        QCOMPARE(itemTexts(amplitudeCombo),
                 QStringList({"AUTO Amplitude Scale", "4n", "40n", "400n", "4u", "40u", "400u", "4m", "40m", "0.4", "4",
                              "40", "400", "4K", "40K", "400K", "4M", "40M"}));
        QCOMPARE(itemTexts(sampleCombo), QStringList({"AUTO Sample Scale", "10 samples", "20 samples", "50 samples",
                                                      "100 samples", "200 samples", "500 samples", "1000 samples"}));
        for (const QComboBox *c : {graphModeCombo, amplitudeCombo, sampleCombo})
            QCOMPARE(c->currentIndex(), 0);

        for (const char *name : {"DIGIT_LBL", "MODE_LBL", "BATTERY_LBL", "AUTO_LBL", "HOLD_LBL", "FUNCTION_LBL"})
            QVERIFY2(rig.widget<QLabel>(name)->text().isEmpty(), name);
        // An empty text would not do for these two: the minus sign and the MIN mark are turned on
        // and off by showing and hiding their labels.
        QVERIFY(rig.widget<QLabel>("NEG_LBL")->isHidden());
        QVERIFY(rig.widget<QLabel>("MIN_LBL")->isHidden());
        QVERIFY(panel<DialWidget>(w, "KNOB_ANALOG")->isHidden());
        QVERIFY(panel<QLabel>(w, "picPRINT")->isHidden());
        QVERIFY(logText->isReadOnly());
        QVERIFY(logText->toPlainText().isEmpty());
        QVERIFY(!rig.button("CMD_PAGEUP")->isEnabled());
        QVERIFY(!rig.button("CMD_PAGEDOWN")->isEnabled());
        QVERIFY(!rig.button("CMD_STOP")->isEnabled());
        QVERIFY(rig.button("CMD_PLAY")->isEnabled());
        for (const char *name : {"X1_LBL", "X1_VAL_LBL", "Y1_Y2_LBL", "Y1_Y2_VAL_LBL"})
            QVERIFY2(!panel<QLabel>(w, name)->isEnabled(), name);
        // At the default of one sample a second, 5 days are 432,000 samples. The time shown
        // depends on the sampling rate as well as on the free space, as choicesSurviveARestart
        // shows with 30 seconds.
        QCOMPARE(memoryBar->toolTip(), QStringLiteral("5 Days 0 Hr 0 Min"));
        QCOMPARE(memoryBar->value(), 100.0);
        QCOMPARE(graph->graphMode(), GraphMode::Zoom);
        QVERIFY(!graph->cursorVisible(1));

        // No settings file: the default set, and the file is not created by starting.
        for (const char *name : {"COM1", "SEC1", "WIDTH0", "SOLID", "NONE", "Grid"})
            QVERIFY2(rig.item(name)->isChecked(), name);
        QVERIFY(!rig.item("FILL")->isChecked());
        QVERIFY(!QFile::exists(rig.dir.filePath(QStringLiteral("DEFAULT.CFG"))));
        QVERIFY(!rig.link.isOpen());
        // The serial settings are handed over once during construction, while the port itself
        // stays closed until Start.
        QCOMPARE(rig.link.settingsGiven, QStringList{QStringLiteral("4800,n,8,1")});

        // Every timer stopped, each with its period.
        const std::pair<const QTimer *, int> timers[] = {
            {&w.acquisition().UNLINK_TIMER(), 15000}, {&w.gauge().ANALOG_TIMER(), 200}, {&w.sampleTimer(), 1000}};
        // A stopped QTimer keeps its interval, so the periods can be checked before anything runs.
        // The timer's object name is given as the failure message, because the loop alone would
        // not tell which of the three was wrong.
        for (const auto &[timer, period] : timers) {
            QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
            QCOMPARE(timer->interval(), period);
        }
    }

    void menuBarInOrder()
    {
        WindowRig rig;
        QStringList bar;
        for (const QAction *a : rig.window->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, QStringList({"&File", "&Run", "&Option", "&Tools", "&Help"}));
        // Names such as "file" and "xAxisLabels" are object names, by which the tests find the
        // menus; the texts that the user sees are the ones compared.
        QCOMPARE(menuRows(rig.widget<QMenu>("file")),
                 QStringList({"&New Meter Window", "-", "&Save", "Save &As...", "Export &CSV...", "-", "&Print Graph",
                              "Save &Graph Image...", "-", "&Exit"}));
        QCOMPARE(menuRows(rig.widget<QMenu>("run")), QStringList({"&Start", "-", "&Stop", "Si&lence Alarm"}));
        QCOMPARE(menuRows(rig.widget<QMenu>("option")),
                 QStringList({"&COM Port", "-", "&Sampling Rate", "&Limits...", "-", "Line &Width", "-", "Line &Style",
                              "&Point Style", "-", "&Fill to Base", "&Grid Line", "-", "&X Axis"}));
        QCOMPARE(menuRows(rig.widget<QMenu>("xAxisLabels")), QStringList({"Sample &Numbers", "&Time of Day"}));
        QCOMPARE(menuRows(rig.widget<QMenu>("COM")),
                 QStringList({"COM 1", "COM 2", "COM 3", "COM 4", "-", "Assign Ports..."}));
        QVERIFY(!rig.item("ASSIGN_PORTS")->isCheckable());  // a command, outside the group of the four ports
        QCOMPARE(menuRows(rig.widget<QMenu>("TOOLS")),
                 QStringList({"&Clear Data Log Buffer", "-", "&Auto Zoom All", "Zoom &Back", "-", "Large Rea&ding", "-",
                              "Ala&rms..."}));
        QCOMPARE(menuRows(rig.widget<QMenu>("help")),
                 QStringList({"&Content...", "&Index...", "-", "&About  Vantrel"}));
        QCOMPARE(menuRows(rig.widget<QMenu>("POINT")),
                 QStringList(
                     {"NONE", "Empty Square", "Solid Square", "Empty Diamond", "Solid Diamond", "Asterisk", "Cross"}));
        QCOMPARE(rig.item("file_separator1")->isSeparator(), true);

        const QList<std::pair<const char *, const char *>> shortcuts = {
            {"Save", "Ctrl+S"}, {"Save_As", "Ctrl+A"},     {"MENU_PRINT_GRAPH", "Ctrl+P"},
            {"Exit", "Ctrl+X"}, {"MENU_START", "Ctrl+F5"}, {"MENU_STOP", "Shift+F5"},
            {"Content", "F1"}};
        // Comparing key sequences instead of strings makes the check independent of how the
        // platform writes a shortcut.
        for (const auto &[name, keys] : shortcuts)
            QCOMPARE(rig.item(name)->shortcut(), QKeySequence(QString::fromLatin1(keys)));
        // The help topic travels with the action as a dynamic property. helpOpensAtItsTopic
        // expects the same numbers, 30 for SEC2 and 900 for CROSS, when F1 is pressed on the
        // highlighted items.
        QCOMPARE(rig.item("SEC2")->property("helpTopic").toInt(), 30);
        QCOMPARE(rig.item("CROSS")->property("helpTopic").toInt(), 900);
    }

    void everyGroupKeepsOneCheckMark_data()
    {
        QTest::addColumn<QStringList>("group");
        // One row for each group, named after its first item, so that a failure names the group it
        // happened in.
        for (const QStringList &group : kMenuGroups)
            QTest::newRow(qPrintable(group.first())) << group;
    }
    void everyGroupKeepsOneCheckMark()
    {
        QFETCH(QStringList, group);
        WindowRig rig;
        // After each choice the whole group is looked at, so the four ports make 16 comparisons.
        // This catches an old mark that stays as well as a new one that is missing. The first
        // choice of a group is its default, so choosing an item that is checked from the start is
        // covered too.
        for (const QString &chosen : group) {
            QAction *item = rig.window->menuItem(chosen);
            item->trigger();
            item->trigger();  // choosing the checked item again keeps it checked
            for (const QString &other : group)
                QCOMPARE(rig.window->menuItem(other)->isChecked(), other == chosen);
        }
    }

    void buttonsNameTheirCommand()
    {
        WindowRig rig;
        // The order of this list is part of the test: it is also the order in which Tab has to
        // visit the buttons.
        const QList<std::pair<const char *, const char *>> tips = {{"CMD_SAVE", "Save To File"},
                                                                   {"CMD_PRINT", "Print Graph"},
                                                                   {"CMD_PLAY", "Start linkage"},
                                                                   {"CMD_STOP", "Stop linkage"},
                                                                   {"CMD_PAGEUP", "Page Up Data Log"},
                                                                   {"CMD_PAGEDOWN", "Page Down Data Log"},
                                                                   {"CMD_RESET", "Clear Memory Buffer"},
                                                                   {"CMD_ZOOM", "Zoom all data "},
                                                                   {"CMD_HELP", "Help"},
                                                                   {"CMD_EXIT", "Exit"}};
        QWidget *previous = nullptr;
        for (const auto &[name, tip] : tips) {
            QToolButton *b = rig.button(name);
            QCOMPARE(b->toolTip(), QString::fromLatin1(tip));
            // The buttons show an icon and no text, so the accessible name is what a screen reader
            // has to go by.
            QCOMPARE(b->accessibleName(), QString::fromLatin1(tip));
            QVERIFY(b->text().isEmpty());
            QVERIFY(!b->icon().isNull());
            // The next widget in the focus chain must be the next button itself, so anything
            // inserted between two of them fails here. The first button has no predecessor to be
            // compared with.
            if (previous)
                QCOMPARE(previous->nextInFocusChain(), b);
            previous = b;
        }
    }

    void shortcutsReachTheirCommandFromAnyWidget_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("effect");
        // Three focus widgets with six shortcuts each give 18 rows. Ctrl+A and Ctrl+X also have
        // editing meanings in a text edit, so the rows with the log in focus show that the
        // window's command wins there.
        for (const char *focus : {"DATA_LOG_TXT", "AMPLITUDE_COMBO", "GRAPH_MODE_COMBO"}) {
            const QString f = QString::fromLatin1(focus);
            QTest::addRow("%s Ctrl+A", focus) << f << QKeySequence("Ctrl+A") << "save dialog";
            QTest::addRow("%s Ctrl+S", focus) << f << QKeySequence("Ctrl+S") << "save dialog";
            QTest::addRow("%s Ctrl+X", focus) << f << QKeySequence("Ctrl+X") << "quit question";
            QTest::addRow("%s Ctrl+P", focus) << f << QKeySequence("Ctrl+P") << "print dialog";
            QTest::addRow("%s Ctrl+F5", focus) << f << QKeySequence("Ctrl+F5") << "running";
            QTest::addRow("%s Ctrl+L", focus) << f << QKeySequence("Ctrl+L") << "large reading";
        }
    }
    void shortcutsReachTheirCommandFromAnyWidget()
    {
        QFETCH(QString, focus);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, effect);
        WindowRig rig;
        rig.window->show();
        // Key presses reach a window's shortcuts while it is the active window, and activation
        // comes from the window system some time after show(). Sending the keys without this wait
        // would make the result a matter of timing.
        QApplication::setActiveWindow(rig.window.get());
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        QWidget *target = rig.widget<QWidget>(qPrintable(focus));
        target->setFocus();
        QTest::keySequence(target, keys);

        // Save and Save As share this branch: nothing has been saved yet, so Save has no file name
        // either and has to open the same dialog.
        if (effect == "save dialog") {
            QCOMPARE(rig.dialogs.saves.size(), 1);
            QCOMPARE(rig.dialogs.saves.first().title, QStringLiteral("Save As"));
        } else if (effect == "quit question") {
            // No answer was prepared, and the window has to be still there after the question, so
            // the shortcut alone does not end the program.
            QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Are you sure to quit?")});
            QVERIFY(rig.window->isVisible());
        } else if (effect == "print dialog") {
            QCOMPARE(rig.dialogs.prints.size(), 1);
        } else if (effect == "large reading") {
            QVERIFY(rig.window->largeReadingWindow() && rig.window->largeReadingWindow()->isVisible());
        } else {
            // The row for Ctrl+F5 goes on to stop the run with Shift+F5 from the same widget,
            // which is why there is no row of its own for the stop shortcut.
            QVERIFY(rig.window->runState().RUNNING);
            QTest::keySequence(target, QKeySequence("Shift+F5"));
            QVERIFY(!rig.window->runState().RUNNING);
        }
        if (auto *log = qobject_cast<QPlainTextEdit *>(target))
            QVERIFY(!log->textCursor().hasSelection());
    }

    void exitAsksFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Exit item") << "Exit";
        QTest::newRow("Exit button") << "CMD_EXIT";
    }
    void exitAsksFirst()
    {
        QFETCH(QString, how);
        WindowRig rig;
        rig.window->show();
        QSignalSpy ended(rig.window.get(), &MainWindow::exitConfirmed);
        // The close box, the menu item and the button are three entries to one question; the
        // checks below are the same whichever of them asks.
        auto ask = [&] {
            if (how == "close")
                rig.window->close();
            else if (how == "Exit")
                rig.item("Exit")->trigger();
            else
                rig.button("CMD_EXIT")->click();
        };
        // The run is started first so that both answers have something to show: No must leave the
        // port open and the run going, Yes must end both.
        rig.window->START_ACQUISITION();

        rig.dialogs.answers = {MessageAnswer::No};
        ask();
        // This refers into the list of recorded messages. It has to be read before the second
        // ask() adds another message, because a growing list may move its elements.
        const MessageRequest &question = rig.dialogs.messages.first();
        QCOMPARE(question.text, QStringLiteral("Are you sure to quit?"));
        QCOMPARE(question.title, QStringLiteral("Vantrel"));
        QCOMPARE(question.icon, MessageIcon::Question);
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QVERIFY(rig.window->isVisible());
        QVERIFY(rig.window->runState().RUNNING);
        QVERIFY(rig.link.isOpen());
        QCOMPARE(ended.count(), 0);
        // An empty result stands for a file that was not written: answering No must not store the
        // settings either.
        QVERIFY(settingsBytes(rig).isEmpty());

        rig.dialogs.answers = {MessageAnswer::Yes};
        ask();
        // The signal is counted and not merely noticed, since confirming also closes the window,
        // and that close must neither ask again nor announce the end a second time.
        QCOMPARE(ended.count(), 1);
        QVERIFY(!rig.window->isVisible());
        QVERIFY(!rig.link.isOpen());
        QVERIFY(!rig.link.retryWhileLost);
        QVERIFY(!rig.window->acquisition().UNLINK_TIMER().isActive());
        QVERIFY(!rig.window->sampleTimer().isActive());
        // These are the defaults as the file holds them: port 1, 1 second, width 0, then 0 for
        // SOLID and 0 for NONE, fill off and grid on.
        QCOMPARE(settingsBytes(rig), QByteArray::fromHex("01010000000001"));
    }

    void choicesSurviveARestart()
    {
        WindowRig rig;
        auto *graph = panel<GraphWidget>(*rig.window, "GRAPH_CWGraph");
        // FILL starts off and Grid starts on, and triggering either toggles it. After the loop the
        // fill is therefore on and the grid lines are gone.
        for (const char *item : {"COM3", "SEC30", "WIDTH2", "DASH", "ASTERISK", "FILL", "Grid"})
            rig.item(item)->trigger();
        QCOMPARE(panel<MemoryBar>(*rig.window, "MEMORY_BAR")->toolTip(),
                 QStringLiteral("150 Days 0 Hr 0 Min"));  // at once, not at Start
        QCOMPARE(graph->lineWidth(), 2);
        QCOMPARE(graph->lineStyle(), LineStyle::Dash);
        QVERIFY(graph->fillToBase());
        QVERIFY(!graph->axisGridLines(GraphAxis::X));
        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.window->EXIT_PROGRAM();
        // One byte for each choice, in menu order: 03 for COM3, 1e for 30 seconds, 02 for the
        // width, 02 for DASH and 05 for ASTERISK, each counted from 0 in its group, then 01 for
        // the fill and 00 for the grid.
        QCOMPARE(settingsBytes(rig), QByteArray::fromHex("031e0202050100"));

        // The second window gets a link and dialogs of its own and shares the folder and the clock
        // with the first. The choices it shows can therefore have come from the settings file
        // alone, not from state in the first window's objects.
        FakeSerialLink link;
        ScriptedDialogs dialogs;
        MainWindow again(rig.dir.path(), &link, &dialogs, &rig.clock);
        auto *againGraph = panel<GraphWidget>(again, "GRAPH_CWGraph");
        // Grid is missing from the expected list because it was switched off; a window that fell
        // back to its defaults would show it.
        QCOMPARE(checkedItems(again), QStringList({"COM3", "SEC30", "WIDTH2", "DASH", "ASTERISK", "FILL"}));
        QCOMPARE(againGraph->lineWidth(), 2);
        QCOMPARE(againGraph->lineStyle(), LineStyle::Dash);
        QCOMPARE(againGraph->pointStyle(), PointStyle::Asterisk);
        QVERIFY(againGraph->fillToBase());
        QVERIFY(!againGraph->axisGridLines(GraphAxis::X));
        QVERIFY(!againGraph->axisGridLines(GraphAxis::Y));
        QCOMPARE(panel<MemoryBar>(again, "MEMORY_BAR")->toolTip(), QStringLiteral("150 Days 0 Hr 0 Min"));
        again.START_ACQUISITION();
        // The restored check mark must also have its effect: at Start the link is on port 3 and
        // not on the default port 1.
        QCOMPARE(link.portNumber(), 3);
    }

    // The X axis's choice: each plotted point carries its sample's stamp as the log has it (a late tick
    // its scheduled second, a midnight its new date); the choice is kept in OPTIONS.CFG at exit and put
    // back at the next start, and DEFAULT.CFG is written as it would be without it.
    void timeOfDayAxisIsKeptBesideTheSettings()
    {
        WindowRig rig;
        auto *graph = panel<GraphWidget>(*rig.window, "GRAPH_CWGraph");
        QVERIFY(rig.item("xAxisSampleNumbers")->isChecked());
        QVERIFY(!graph->timeOfDayLabels());
        // This is second 86399.1 of the day, just before midnight. The two seconds added below
        // lead to 86401.1, which is 00:00:01 on the next day, whereas the sample was due at second
        // 86400, that is 00:00:00.
        rig.clock.set(23 * 3600 + 59 * 60 + 59.1);
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("1.000"));
        QTRY_COMPARE(graph->pointCount(), 1);
        rig.clock.advance(2);  // a second late: stamped on schedule, just after midnight
        rig.send(WindowRig::volts("2.000"));
        QTRY_COMPARE(graph->pointCount(), 2);
        // The clock has passed midnight by now, so its date is a day later than the one the first
        // sample was taken on.
        const QDate day = rig.clock.date().addDays(-1);
        // The stamps are checked while the axis still shows sample numbers. They are recorded with
        // the points in either mode, so switching the labels later also has times for points that
        // were plotted before.
        QCOMPARE(graph->pointStamps().at(0), localStampSeconds(day, 86399));
        QCOMPARE(graph->pointStamps().at(1), localStampSeconds(day.addDays(1), 0));
        QCOMPARE(rig.window->sampleBuffer().dates.dateOf(1), day.addDays(1));
        rig.window->STOP_ACQUISITION();

        rig.item("xAxisTimeOfDay")->trigger();
        QVERIFY(graph->timeOfDayLabels());
        QVERIFY(!rig.item("xAxisSampleNumbers")->isChecked());
        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.window->EXIT_PROGRAM();
        QFile options(rig.dir.filePath(QStringLiteral("OPTIONS.CFG")));
        QVERIFY(options.open(QIODevice::ReadOnly));
        QCOMPARE(options.readAll(), QByteArray("xAxis=time\n"));
        // The same seven bytes as after an exit with untouched defaults: the axis choice leaves no
        // trace in this file, whose layout stays as it was.
        QCOMPARE(settingsBytes(rig), QByteArray::fromHex("01010000000001"));

        FakeSerialLink link;
        ScriptedDialogs dialogs;
        MainWindow again(rig.dir.path(), &link, &dialogs, &rig.clock);
        QVERIFY(again.menuItem(QStringLiteral("xAxisTimeOfDay"))->isChecked());
        QVERIFY(panel<GraphWidget>(again, "GRAPH_CWGraph")->timeOfDayLabels());
    }

    // Opened maximized; restored, the window takes 80 % of the screen's available area with its frame at
    // the area's top-left, so the scroll bars of the restored layout can show.
    void restoredWindowFitsTheScreen()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        const QRect area = w.screen()->availableGeometry();
        // Multiplying before dividing keeps the integer arithmetic exact up to the last step: a
        // width of 1366 gives 5464 / 5 = 1092. Writing 4 / 5 first would give 0.
        const QSize restored(area.width() * 4 / 5, area.height() * 4 / 5);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isMaximized());
        w.showNormal();
        // The window system carries out the change of state later, so the size is awaited. The
        // size is that of the content without the frame, while the position below is taken with
        // the frame, as the rule above is worded.
        QTRY_COMPARE(w.size(), restored);
        QCOMPARE(w.frameGeometry().topLeft(), area.topLeft());
    }

    void startUpPutsTheFileIntoForce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QByteArray>("afterExit");
        // 0xFF is out of range for the five choices, which fall back to the first item of their
        // group, but as a flag it counts as on. The exit then writes the corrected values, so the
        // flags become 01 and the port and the rate 01 as well.
        QTest::newRow("every byte 0xFF") << QByteArray::fromHex("FFFFFFFFFFFFFF")
                                         << QStringList({"COM1", "SEC1", "WIDTH0", "SOLID", "NONE", "FILL", "Grid"})
                                         << QByteArray::fromHex("01010000000101");
        // An empty file is not the same as a missing one. Without a file the grid is on by
        // default; here the absent bytes act as zeros, so Grid is off, and the port and the rate,
        // for which zero is no choice, become COM1 and 1 second.
        QTest::newRow("empty file") << QByteArray() << QStringList({"COM1", "SEC1", "WIDTH0", "SOLID", "NONE"})
                                    << QByteArray::fromHex("01010000000000");
        // The bytes that are there count: 04 is COM4, 3C is 60 seconds and 05 is the width. The
        // four that are missing act as zeros, and the exit writes the file out at its full seven
        // bytes.
        QTest::newRow("3 bytes") << QByteArray::fromHex("043C05")
                                 << QStringList({"COM4", "SEC60", "WIDTH5", "SOLID", "NONE"})
                                 << QByteArray::fromHex("043C0500000000");
        // The tail of a longer file is ignored on load and kept on save.
        QTest::newRow("10 bytes") << QByteArray::fromHex("02050104060001AABBCC")
                                  << QStringList({"COM2", "SEC5", "WIDTH1", "DASH_DOT", "CROSS", "Grid"})
                                  << QByteArray::fromHex("02050104060001AABBCC");
    }
    void startUpPutsTheFileIntoForce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, checked);
        QFETCH(QByteArray, afterExit);
        WindowRig rig;  // started before the file exists; only the second window reads it
        writeSettings(rig, bytes);
        FakeSerialLink link;
        ScriptedDialogs dialogs;
        MainWindow w(rig.dir.path(), &link, &dialogs, &rig.clock);
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        QCOMPARE(checkedItems(w), checked);
        QCOMPARE(graph->fillToBase(), checked.contains("FILL"));
        QCOMPARE(graph->axisGridLines(GraphAxis::Y), checked.contains("Grid"));
        // Checked before the exit, because a correction written back while loading would change
        // the user's file although nothing was confirmed.
        QCOMPARE(settingsBytes(rig), bytes);  // loading writes nothing

        dialogs.answers = {MessageAnswer::Yes};
        w.EXIT_PROGRAM();
        // The ending is tested through the window's own command, so this also shows that the
        // values put into force at the start are the ones saved, and not the raw bytes that were
        // read.
        QCOMPARE(settingsBytes(rig), afterExit);
    }

    // A start clears the temporaries that writes of the folder's own files left when a kill cut them
    // off, and says nothing; an export's are left for its next save, as the start reads no other folder.
    void startUpClearsTheTemporariesOfItsOwnFiles()
    {
        WindowRig rig;
        // These names have the shape of a dot, the real file's name, another dot and six
        // characters. The export's temporary below has the same shape, so a clean-up that went by
        // the shape alone would remove it as well; the file's own name has to decide.
        const QStringList own = {".DEFAULT.CFG.a1B2c3", ".BUFFER.SWP.Zz9Yy8", ".OPTIONS.CFG.Q1w2E3"};
        for (const QString &name : own)
            QVERIFY(leaveTemporary(rig.dir.filePath(name)));
        const QString exported = rig.dir.filePath(QStringLiteral(".bench.txt.a1B2c3"));
        QVERIFY(leaveTemporary(exported));
        FakeSerialLink link;
        ScriptedDialogs dialogs;
        // The clean-up is part of the construction: the files are looked for without the window
        // having been shown or the event loop having run.
        MainWindow w(rig.dir.path(), &link, &dialogs, &rig.clock);
        for (const QString &name : own)
            QVERIFY2(!QFileInfo::exists(rig.dir.filePath(name)), qPrintable(name));
        QVERIFY(QFileInfo::exists(exported));
        QCOMPARE(dialogs.messages.size(), 0);
    }

    void portItemsNameTheirDevice()
    {
        QTemporaryDir dir;
        // A link named COM2 in the program's folder says which device that port stands for. The
        // target exists on any Linux system, and the port is not opened here.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("COM2"))));
        ScriptedDialogs dialogs;
        MainWindow w(dir.path(), nullptr, &dialogs, nullptr);  // the real serial link
        // The tips are brought up to date when the menu is about to open. Emitting the signal does
        // that without a popup, which would grab the mouse and keyboard.
        emit panel<QMenu>(w, "COM")->aboutToShow();
        QCOMPARE(w.menuItem(QStringLiteral("COM2"))->toolTip(), QStringLiteral("/dev/null"));
        QCOMPARE(w.menuItem(QStringLiteral("COM2"))->statusTip(), QStringLiteral("/dev/null"));
        // COM3 has no link in the folder and falls back to the system's serial ports, which count
        // from 0: COM3 is ttyS2.
        QCOMPARE(w.menuItem(QStringLiteral("COM3"))->toolTip(), QStringLiteral("/dev/ttyS2"));
    }

    void restoredWindowScrollsItsContent()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *picScroll = panel<QWidget>(w, "PIC_SCROLL");
        auto *hScroll = panel<QScrollBar>(w, "HScroll");
        auto *vScroll = panel<QScrollBar>(w, "VScroll");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(vScroll->isHidden());
        QVERIFY(hScroll->isHidden());
        const QSize content = picScroll->size();
        // A guard for the rest of the test: if the layout had not taken place yet, half of the
        // content's size would be a meaningless window size.
        QVERIFY(content.width() > 600 && content.height() > 400);
        QVERIFY(panel<GraphWidget>(w, "GRAPH_CWGraph")->width() > 0);
        // For a QRect, right() is left + width - 1, so in a parent 1000 pixels wide the last
        // column is 999. Equality means that the frame reaches the right edge without passing it.
        QCOMPARE(panel<QFrame>(w, "SCOPE_FRAME")->geometry().right(), picScroll->width() - 1);

        w.showNormal();
        // Half the size in both directions makes both bars necessary. Shrinking in one direction
        // would test one of them and leave the other to chance.
        w.resize(content.width() / 2, content.height() / 2);
        QTRY_VERIFY(vScroll->isVisible());
        QVERIFY(hScroll->isVisible());
        QCOMPARE(picScroll->size(), content);  // the content keeps its maximized size
        vScroll->setValue(vScroll->maximum());
        // Scrolling moves the content widget inside its parent, so going down or to the right
        // shows as a negative position.
        QVERIFY(picScroll->y() < 0);
        hScroll->setValue(1);
        QVERIFY(picScroll->x() < 0);

        w.showMaximized();
        QTRY_VERIFY(vScroll->isHidden());
        // The content was scrolled in both directions when the window was maximized again. Its
        // offset has to go with the bars, or a part would stay out of sight with no bar left to
        // bring it back.
        QCOMPARE(picScroll->pos(), QPoint(0, 0));
    }

    void lcdShowsWhatTheMeterShows_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<int>("prefix");
        QTest::addColumn<QString>("flags");      // h hold, a auto, b bat, n min, x max, r rel
        QTest::addColumn<QStringList>("shown");  // DIGIT, MODE, FUNCTION, HOLD, AUTO, BATTERY, NEG, MIN

        QTest::newRow("decimal") << 0 << "3.999" << false << int(UnitPrefix::None) << ""
                                 << QStringList({"3.999", "V", "", "", "", "", "hidden", "hidden"});
        // The prefix is joined to the unit in one label, giving "mV", while the minus sign does
        // not enter the digits: the text stays "123.4" and a separate label appears.
        QTest::newRow("negative millivolts") << 0 << "123.4" << true << int(UnitPrefix::Milli) << "a"
                                             << QStringList({"123.4", "mV", "", "", "AUTO", "", "shown", "hidden"});
        QTest::newRow("overflow kilo-ohm") << 8 << " OF " << false << int(UnitPrefix::Kilo) << "hb"
                                           << QStringList({" OF ", "KOHM", "", "HOLD", "", "BAT", "hidden", "hidden"});
        // The sign is shown with an overflow too, where the digits hold no number that could carry
        // it.
        QTest::newRow("negative overflow") << 0 << " OF " << true << int(UnitPrefix::None) << ""
                                           << QStringList({" OF ", "V", "", "", "", "", "shown", "hidden"});
        // Both marks can be on at the same time because they use different labels: MAX is written
        // into the function label, while MIN has one of its own that is shown or hidden. The diode
        // test uses the function label as well.
        QTest::newRow("min and max") << 0 << "1.000" << false << int(UnitPrefix::None) << "nx"
                                     << QStringList({"1.000", "V", "MAX", "", "", "", "hidden", "MIN"});
        QTest::newRow("diode") << 19 << "0.512" << false << int(UnitPrefix::None) << ""
                               << QStringList({"0.512", "V", "DIODE", "", "", "", "hidden", "hidden"});
    }
    void lcdShowsWhatTheMeterShows()
    {
        QFETCH(int, function);
        QFETCH(QString, digits);
        QFETCH(bool, negative);
        QFETCH(int, prefix);
        QFETCH(QString, flags);
        QFETCH(QStringList, shown);
        WindowRig rig;
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("0.000"));  // REL-free first frame, so the guard stays quiet
        // The fields not set here keep the defaults of MeterDisplay, and a letter missing from the
        // flags switches its field off, so each row describes the whole frame that is sent.
        MeterDisplay d;
        d.function = std::uint8_t(function);
        d.digits = digits;
        d.negative = negative;
        d.prefix = UnitPrefix(prefix);
        d.hold = flags.contains('h');
        d.autoRange = flags.contains('a');
        d.bat = flags.contains('b');
        d.min = flags.contains('n');
        d.max = flags.contains('x');
        rig.send(d);

        QCOMPARE(rig.widget<QLabel>("DIGIT_LBL")->text(), shown[0]);
        QCOMPARE(rig.widget<QLabel>("MODE_LBL")->text(), shown[1]);
        QCOMPARE(rig.widget<QLabel>("FUNCTION_LBL")->text(), shown[2]);
        QCOMPARE(rig.widget<QLabel>("HOLD_LBL")->text(), shown[3]);
        QCOMPARE(rig.widget<QLabel>("AUTO_LBL")->text(), shown[4]);
        QCOMPARE(rig.widget<QLabel>("BATTERY_LBL")->text(), shown[5]);
        QCOMPARE(rig.widget<QLabel>("NEG_LBL")->isHidden(), shown[6] == "hidden");
        QVERIFY(rig.widget<QLabel>("NEG_LBL")->text().isEmpty());
        QCOMPARE(rig.widget<QLabel>("MIN_LBL")->isHidden(), shown[7] == "hidden");
        // The window has not been shown in this test, so isVisible() would be false in any case.
        // isVisibleTo() tells whether the frame would appear once the window does.
        QVERIFY(rig.widget<QWidget>("DIGIT_FRAME")->isVisibleTo(rig.window.get()));
    }

    void lcdLooksLikeAnLcd()
    {
        WindowRig rig;
        rig.window->show();
        for (const char *name : {"DIGIT_LBL", "MODE_LBL", "HOLD_LBL"}) {
            const QLabel *l = rig.widget<QLabel>(name);
            QCOMPARE(l->palette().color(QPalette::Window), QColor(Qt::black));
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 255, 0));
            QVERIFY(l->font().bold());
        }
        // The minus sign is a bar and not a character: a label without text whose background has
        // the same green as the digits.
        QCOMPARE(rig.widget<QLabel>("NEG_LBL")->palette().color(QPalette::Window), QColor(0, 255, 0));
        QVERIFY(rig.widget<QLabel>("DIGIT_LBL")->font().pixelSize()
                > rig.widget<QLabel>("MODE_LBL")->font().pixelSize());
    }

    void widestTextsFitTheirPanels_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << "DIGIT_LBL"
                                << "8888.";
        QTest::newRow("prefixed ohm") << "MODE_LBL"
                                      << "MOHM";
        QTest::newRow("prefixed AC unit") << "MODE_LBL"
                                          << "mA AC";
        QTest::newRow("logic") << "MODE_LBL"
                               << "Logic";
        QTest::newRow("diode") << "FUNCTION_LBL"
                               << "DIODE";
        // Twelve o'clock is used because a live line writes the hour without a leading zero:
        // "9:05:03 AM" is one character shorter than "12:00:00 PM" and would let a log that is too
        // narrow pass.
        QTest::newRow("log line, ohm") << "DATA_LOG_TXT"
                                       << "12:00:00 PM    -3.999 MOHM";
        QTest::newRow("log line, AC") << "DATA_LOG_TXT"
                                      << "12:00:00 PM    -388.8 mA AC";
        QTest::newRow("page line, degrees") << "DATA_LOG_TXT"
                                            << "12:00:00 PM    -388 \u00B0C";
    }
    void widestTextsFitTheirPanels()
    {
        QFETCH(QString, widget);
        QFETCH(QString, text);
        WindowRig rig;
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        int room = 0;
        QFont font;
        // The name is either the log, a text edit, or a label; findPanel says which.
        if (auto *log = findPanel<QPlainTextEdit>(*rig.window, qPrintable(widget))) {
            // The viewport leaves out the frame and the scroll bar. The document also keeps a
            // margin on either side of the text, so a viewport of 200 pixels with a margin of 4
            // has room for 192.
            room = log->viewport()->width() - 2 * int(log->document()->documentMargin());
            font = log->font();
        } else {
            const QLabel *label = rig.widget<QLabel>(qPrintable(widget));
            room = label->contentsRect().width();
            font = label->font();
        }
        // The advance is that of the text on one line, so a line that would wrap in the log counts
        // as too wide. The message gives both widths, which tells by how much a font or a layout
        // change has missed.
        QVERIFY2(
            QFontMetrics(font).horizontalAdvance(text) <= room,
            qPrintable(QStringLiteral("%1 px in %2 px").arg(QFontMetrics(font).horizontalAdvance(text)).arg(room)));
    }

    void gaugeTravelsTowardsTheReading()
    {
        WindowRig rig;
        auto *knob = panel<DialWidget>(*rig.window, "KNOB_ANALOG");
        // The normal period is 200 ms, and the needle needs several ticks to arrive. A period of 5
        // ms keeps the wait below short without changing the steps.
        rig.window->gauge().setTickPeriodForTest(5);
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("3.999"));
        QVERIFY(knob->isVisibleTo(rig.window.get()));
        QVERIFY(rig.window->gauge().ANALOG_TIMER().isActive());
        // The travel is reckoned in counts of the display: 3.999 with three decimals is 3999. The
        // needle checked below is back in the unit of the scale, 3.999.
        QCOMPARE(rig.window->gauge().state().GAUGE_TARGET, 3999.0);
        QTRY_COMPARE(rig.window->gauge().state().GAUGE_VALUE, 3999.0);
        const DialWidget &dial = *knob;
        QCOMPARE(dial.needleValue(QStringLiteral("Pointer-1")), 3.999);
        QCOMPARE(dial.needleValue(QStringLiteral("Pointer-MAX")), 4.0);
        QCOMPARE(dial.needleValue(QStringLiteral("Pointer-MIN")), -4.0);
        // The scale goes a tenth beyond the range on both sides: 4 × 1.1 = 4.4. Both sides are
        // compared as float, so a difference in the last digits of the double does not matter.
        QCOMPARE(float(dial.scaleMaximum()), 4.4f);
        QCOMPARE(float(dial.scaleMinimum()), -4.4f);

        // Continuity has no gauge: the dial goes and its timer stops.
        MeterDisplay cont;
        cont.function = 20;
        cont.digits = QStringLiteral("12.3");
        rig.send(cont);
        QVERIFY(knob->isHidden());
        QVERIFY(!rig.window->gauge().ANALOG_TIMER().isActive());
        // The position goes back to zero along with the dial. A later reading with a gauge then
        // starts its travel from zero and not from the old voltage.
        QCOMPARE(rig.window->gauge().state().GAUGE_VALUE, 0.0);

        // Stop leaves the dial where it is.
        rig.send(WindowRig::volts("1.000"));
        rig.window->STOP_ACQUISITION();
        QVERIFY(!rig.window->gauge().ANALOG_TIMER().isActive());
        QVERIFY(knob->isVisibleTo(rig.window.get()));
    }

    void gaugeMovesWhenFramesComeFasterThanItsTicks()
    {
        WindowRig rig;
        // The frames come about every 10 ms and the ticks every 40 ms. If a frame restarted the
        // timer, it would be put off again before it could fire, and the needle would stand still
        // for as long as frames arrive.
        rig.window->gauge().setTickPeriodForTest(40);
        rig.window->START_ACQUISITION();
        // Twenty frames last about 200 ms, enough for several ticks. The loop ends as soon as the
        // needle has moved, so the full time is spent when the test is about to fail.
        for (int i = 0; i < 20 && rig.window->gauge().state().GAUGE_VALUE == 0; ++i) {
            rig.send(WindowRig::volts("3.999"));
            QTest::qWait(10);
        }
        QVERIFY(rig.window->gauge().state().GAUGE_VALUE > 0);
    }

    void sampleGoesToLogBufferAndGraph()
    {
        WindowRig rig;
        auto *graph = panel<GraphWidget>(*rig.window, "GRAPH_CWGraph");
        auto *logText = panel<QPlainTextEdit>(*rig.window, "DATA_LOG_TXT");
        rig.clock.set(9 * 3600 + 5 * 60 + 3.1);
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("1.234", true));
        // The position counts from 1 and points at the next free record: 1 in an empty block, 2
        // after the first sample. The same value is thus the sign that one sample has been stored.
        QTRY_COMPARE(rig.window->sampleBuffer().BLOCK_POS, std::int16_t(2));
        QCOMPARE(logText->toPlainText(), QStringLiteral("9:05:03 AM    -1.234 V\n"));
        QCOMPARE(graph->pointCount(), 1);
        QCOMPARE(graph->pointValue(0), -1.234);
        QCOMPARE(rig.window->sampleTimer().interval(), 1000);
        // A coarse timer, Qt's default, may be off by 5 percent, which is 50 ms in a second. The
        // type is checked again below, after the interval has been changed.
        QCOMPARE(rig.window->sampleTimer().timerType(), Qt::PreciseTimer);

        // A tick that comes a second late is stamped with its scheduled second, in the live line as in
        // the record, and pulls the next tick 500 ms earlier.
        // The user has clicked at the top of the log meanwhile: the line still goes to the end, and the
        // caret follows it there.
        QTextCursor top = logText->textCursor();
        // textCursor() returns a copy, so moving it has no effect on the editor until it is set
        // back with setTextCursor().
        top.setPosition(0);
        logText->setTextCursor(top);
        // Two seconds after the first sample although one second was due. The stamp therefore has
        // to read 9:05:04 while the clock stands at 9:05:05.
        rig.clock.set(9 * 3600 + 5 * 60 + 5.1);
        rig.send(WindowRig::volts("2.000"));
        QTRY_COMPARE(rig.window->sampleBuffer().BLOCK_POS, std::int16_t(3));
        QCOMPARE(logText->toPlainText(), QStringLiteral("9:05:03 AM    -1.234 V\n9:05:04 AM    2.000 V\n"));
        QVERIFY(logText->textCursor().atEnd());
        const SampleRecord &late = rig.window->sampleBuffer().BLOCK_RECORDS[1];
        // The first three bytes of a record are hour, minute and second. Index 1 is the second
        // sample, as the array counts from 0 while BLOCK_POS counts from 1.
        QCOMPARE((QList<int>{late.bytes[0], late.bytes[1], late.bytes[2]}), (QList<int>{9, 5, 4}));
        QCOMPARE(rig.window->sampleTimer().interval(), 500);
        QCOMPARE(rig.window->sampleTimer().timerType(), Qt::PreciseTimer);

        // A second Start clears the graph again.
        rig.window->STOP_ACQUISITION();
        rig.window->START_ACQUISITION();
        QCOMPARE(graph->pointCount(), 0);
    }

    void pagingShowsEarlierBlocks()
    {
        WindowRig rig;
        auto *logText = panel<QPlainTextEdit>(*rig.window, "DATA_LOG_TXT");
        SampleBuffer &buffer = rig.window->sampleBufferForTest();
        // The records below are put straight into the buffer before Start, so the test names the
        // buffer's file itself.
        buffer.filePath = bufferFilePath(rig.dir.path());
        Reading earlier;
        earlier.FUNC_INDEX = FuncIndex::DcVolts;
        earlier.POSITIVE = true;
        earlier.COUNT_VALUE = 42;
        // One record is left free in the block, and the times run on by one second from 8:00:00.
        // The first live sample then fills block 0, and there is a page to go back to without
        // logging a whole block in real time.
        for (int i = 0; i < kBlockRecords - 1; ++i)
            STORE_SAMPLE(buffer, makeSampleRecord(8 * 3600 + i, earlier));

        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("1.234"));
        QTRY_COMPARE(rig.window->sampleBuffer().BLOCK_COUNT, std::int16_t(1));  // the sample completed block 0
        rig.send(WindowRig::volts("2.000"));                                    // the next one starts a new live page
        // The position restarts with the new block, so 2 means one record here as well. Together
        // with the block count of 1 above, it shows that the sample went to the new block.
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->sampleBuffer().BLOCK_POS, std::int16_t(2), 3000);
        rig.window->STOP_ACQUISITION();
        QVERIFY(rig.button("CMD_PAGEUP")->isEnabled());
        QVERIFY(!rig.button("CMD_PAGEDOWN")->isEnabled());
        const QString live = logText->toPlainText();
        // The live page begins afresh when a block is complete: it holds the one sample taken
        // since, not the block before it.
        QCOMPARE(live.count(QLatin1Char('\n')), 1);

        rig.button("CMD_PAGEUP")->click();
        const QStringList page = logText->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(page.size(), kBlockRecords);
        // A page read back from the records writes the hour with two digits, "08:00:00", whereas
        // the live lines leave the zero out. The value 42 is the count stored above, in plain
        // volts.
        QCOMPARE(page.first(), QStringLiteral("08:00:00 AM    42 V"));
        QVERIFY(page.last().endsWith(QStringLiteral("1.234 V")));
        // Block 0 is the earliest, so there is nothing further up, and the way down leads back to
        // the live page.
        QVERIFY(!rig.button("CMD_PAGEUP")->isEnabled());
        QVERIFY(rig.button("CMD_PAGEDOWN")->isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);  // the busy pointer is gone again

        rig.button("CMD_PAGEDOWN")->click();
        QCOMPARE(logText->toPlainText().count(QLatin1Char('\n')), 1);
        QVERIFY(rig.button("CMD_PAGEUP")->isEnabled());
        QVERIFY(!rig.button("CMD_PAGEDOWN")->isEnabled());
    }

    void clearMemoryAsksAndEmptiesEverything()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        auto *memoryBar = panel<MemoryBar>(w, "MEMORY_BAR");
        auto *digits = panel<LcdPanel>(w, "DIGIT_FRAME");
        auto *knob = panel<DialWidget>(w, "KNOB_ANALOG");
        auto *logText = panel<QPlainTextEdit>(w, "DATA_LOG_TXT");
        // The first sample completes block 0, the rest of it made up of valid records.
        SampleBuffer &buffer = w.sampleBufferForTest();
        buffer.BLOCK_RECORDS.fill(SampleRecord{{8, 0, 0, 1, 0, 42, 0, 0}});
        // The position is set to the block's last record, so that a single sample completes it.
        // The fill above makes the rest of the block valid records, with the time 8:00:00.
        buffer.BLOCK_POS = kBlockRecords;
        w.START_ACQUISITION();
        rig.send(WindowRig::volts("1.234"));
        QTRY_COMPARE(w.sampleBuffer().BLOCK_COUNT, std::int16_t(1));
        w.STOP_ACQUISITION();
        w.onPageDown();  // the live page, with block 0 above it
        const QString saved = rig.dir.filePath(QStringLiteral("log.txt"));
        rig.dialogs.saveNames = {saved};
        rig.item("Save_As")->trigger();
        // A fixed range takes the axis out of automatic. Without it, the later check that clearing
        // brings automatic back would hold even if clearing did nothing to the axis.
        graph->setAxisRange(GraphAxis::X, 50, 80);

        // What the clear touches, read back.
        struct Seen {
            int blockCount, blockPos, points, settings, discards, opens, closes;
            bool pageUp, pageDown, newReading, xAutomatic, digitsHidden, dialHidden;
            QString text, caption, tooltip;
            double pointer, xMinimum;
            // The defaulted operator compares all the members, so one comparison is enough to show
            // that answering No left everything alone. A field added to the struct is included
            // without further work.
            bool operator==(const Seen &) const = default;
        };
        auto seen = [&] {
            // The values are assigned by position, so they must follow the order of the members
            // above. Two neighbours of the same type, such as the opens and the closes, would be
            // swapped without a word from the compiler.
            return Seen{w.sampleBuffer().BLOCK_COUNT,
                        w.sampleBuffer().BLOCK_POS,
                        graph->pointCount(),
                        int(rig.link.settingsGiven.size()),
                        rig.link.discardCalls,
                        rig.link.openCalls,
                        rig.link.closeCalls,
                        rig.button("CMD_PAGEUP")->isEnabled(),
                        rig.button("CMD_PAGEDOWN")->isEnabled(),
                        w.runState().NEW_READING,
                        graph->axisAutomatic(GraphAxis::X),
                        digits->isHidden(),
                        knob->isHidden(),
                        logText->toPlainText(),
                        w.windowTitle(),
                        memoryBar->toolTip(),
                        memoryBar->value(),
                        graph->axisMinimum(GraphAxis::X)};
        };
        const Seen before = seen();
        QVERIFY(before.pageUp);
        QCOMPARE(before.caption, QStringLiteral("Vantrel 1.0 - ") + saved);
        // Five days less the time of one full block at a sample a second. The bar goes down by
        // whole blocks' worth of time here, and clearing has to bring back the five days.
        QCOMPARE(before.tooltip, QStringLiteral("4 Days 23 Hrs 43 Mins"));

        rig.dialogs.answers = {MessageAnswer::No};
        rig.button("CMD_RESET")->click();
        QCOMPARE(rig.dialogs.messages.last().text, QStringLiteral("Are you sure to clear all memory?"));
        QCOMPARE(rig.dialogs.messages.last().title, QStringLiteral("Vantrel"));
        QCOMPARE(rig.dialogs.messages.last().icon, MessageIcon::Question);
        QCOMPARE(rig.dialogs.messages.last().buttons, MessageButtons::YesNo);
        // The question was asked from the button, and Yes is given through the menu item below, so
        // both entries to the command are covered.
        QVERIFY(seen() == before);

        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.item("CLEAR_LOG")->trigger();
        const Seen after = seen();
        QCOMPARE(after.blockCount, 0);
        QCOMPARE(after.blockPos, 1);
        QVERIFY(after.text.isEmpty());
        QCOMPARE(after.caption, QStringLiteral("Vantrel 1.0"));
        QVERIFY(!after.pageUp && !after.pageDown);
        QVERIFY(after.digitsHidden && after.dialHidden);
        QVERIFY(!after.newReading);
        QCOMPARE(after.tooltip, QStringLiteral("5 Days 0 Hr 0 Min"));
        QCOMPARE(after.pointer, 100.0);
        QCOMPARE(after.points, 0);
        QCOMPARE(after.xMinimum, 0.0);
        QVERIFY(after.xAutomatic);
        // The port's input is put back, but the port is neither opened nor closed.
        QCOMPARE(after.opens, before.opens);
        QCOMPARE(after.closes, before.closes);
        QCOMPARE(after.settings, before.settings + 1);
        QCOMPARE(rig.link.settingsGiven.last(), QStringLiteral("4800,n,8,1"));
        QCOMPARE(rig.link.threshold(), 9);
        QCOMPARE(after.discards, before.discards + 1);
        // The file name went with the log: the next Save asks again.
        rig.item("Save")->trigger();
        // The Save As at the beginning was the first dialog, so a second one means that Save no
        // longer knew a name. It starts in the program's folder again and not at the file saved
        // before.
        QCOMPARE(rig.dialogs.saves.size(), 2);
        QCOMPARE(rig.dialogs.saves.last().initialLocation, rig.dir.path());

        // The next accepted frame brings the digits back.
        w.START_ACQUISITION();
        rig.send(WindowRig::volts("2.000"));
        QVERIFY(!rig.widget<QWidget>("DIGIT_FRAME")->isHidden());
        QCOMPARE(rig.widget<QLabel>("DIGIT_LBL")->text(), QStringLiteral("2.000"));
    }

    void saveWritesTheLogAndNamesItInTheCaption()
    {
        WindowRig rig;
        rig.window->START_ACQUISITION();
        rig.send(WindowRig::volts("1.234"));
        QTRY_COMPARE(rig.window->sampleBuffer().BLOCK_POS, std::int16_t(2));

        rig.button("CMD_SAVE")->click();  // no name yet: Cancel in the dialog writes nothing
        QCOMPARE(rig.dialogs.saves.size(), 1);
        QCOMPARE(rig.dialogs.saves.first().filter, QStringLiteral("*.txt"));
        QCOMPARE(rig.dialogs.saves.first().initialLocation, rig.dir.path());
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vantrel 1.0"));
        // The folder is checked as well as the caption, since a file could be created without
        // being named there.
        QCOMPARE(QDir(rig.dir.path()).entryList({QStringLiteral("*.txt")}), QStringList());

        const QString path = rig.dir.filePath(QStringLiteral("log.txt"));
        rig.dialogs.saveNames = {path};
        rig.button("CMD_SAVE")->click();
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vantrel 1.0 - ") + path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The saved file has its own format: the unit follows the value without the space shown on
        // screen, and lines end in a carriage return and a line feed.
        QVERIFY(file.readAll().endsWith("1.234V\r\n"));

        rig.item("Save")->trigger();  // the second save needs no dialog
        // The count is still two, the cancelled dialog and the one that gave the name, so this
        // save went to the known file by itself.
        QCOMPARE(rig.dialogs.saves.size(), 2);
        QVERIFY(rig.dialogs.messages.isEmpty());

        rig.item("Save_As")->trigger();  // always asks, starting at the file chosen last; cancelled
        QCOMPARE(rig.dialogs.saves.size(), 3);
        const SaveRequest &again = rig.dialogs.saves.last();
        QCOMPARE(again.title, QStringLiteral("Save As"));
        QCOMPARE(again.initialLocation, path);
        QVERIFY(!again.confirmOverwrite && again.pathMustExist);  // the window asks, for the completed name
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vantrel 1.0 - ") + path);
    }

    // As a save dialog with a default suffix: a bare name gets ".txt", and the overwrite question is
    // asked for the name that will really be written.
    void saveAsCompletesTheName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("txtExists");
        QTest::addColumn<bool>("replace");     // the answer, when the question comes
        QTest::addColumn<QString>("written");  // "" when nothing is
        QTest::newRow("bare name") << "log" << false << false << "log.txt";
        QTest::newRow("bare name, log.txt there, replaced") << "log" << true << true << "log.txt";
        QTest::newRow("bare name, log.txt there, kept") << "log" << true << false << "";
        // The name has a suffix already and is taken as it is. That log.txt exists is then of no
        // concern, so no question comes.
        QTest::newRow("another suffix") << "log.dat" << true << false << "log.dat";
    }
    void saveAsCompletesTheName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, txtExists);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        WindowRig rig;
        const QString txt = rig.dir.filePath(QStringLiteral("log.txt"));
        if (txtExists) {
            QFile file(txt);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old\r\n") == 5);
        }
        rig.dialogs.saveNames = {rig.dir.filePath(typed)};  // after a No the dialog comes again: cancelled
        rig.dialogs.answers = {replace ? MessageAnswer::Yes : MessageAnswer::No};
        rig.item("Save_As")->trigger();

        // This restates the rule being tested: the question comes when the completed name is
        // taken, so a bare name with log.txt present asks, while "log.dat" does not.
        const bool asked = txtExists && !typed.contains(QLatin1Char('.'));
        QCOMPARE(rig.dialogs.messages.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(rig.dialogs.messages.first().title, QStringLiteral("Save As"));
            QCOMPARE(rig.dialogs.messages.first().text,
                     QDir::toNativeSeparators(txt) + QStringLiteral(" already exists.\nDo you want to replace it?"));
            // After a No the user gets the dialog again to choose another name, which makes two.
            // The single prepared name has been used by then, so the second dialog is cancelled
            // and nothing is written.
            QCOMPARE(rig.dialogs.saves.size(), replace ? 1 : 2);
        }
        QVERIFY(!QFile::exists(rig.dir.filePath(QStringLiteral("log"))));
        if (written.isEmpty()) {
            // Keeping the file means that its content is untouched, not merely that a file of that
            // name is still there.
            QCOMPARE(fileBytes(txt), QByteArray("old\r\n"));
            QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vantrel 1.0"));
        } else {
            QCOMPARE(fileBytes(rig.dir.filePath(written)), QByteArray());  // nothing logged: an empty file
            QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vantrel 1.0 - ") + rig.dir.filePath(written));
        }
    }

    void cursorModeEnablesTheReadOuts()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        auto *graphModeCombo = panel<QComboBox>(w, "GRAPH_MODE_COMBO");
        auto *x1Value = panel<QLabel>(w, "X1_VAL_LBL");
        graphModeCombo->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user. The window's handler is reached by emitting it here, after the index has been set,
        // as a real choice would do.
        emit graphModeCombo->activated(2);
        QVERIFY(x1Value->isEnabled());
        QVERIFY(panel<QLabel>(w, "Y1_Y2_LBL")->isEnabled());
        QVERIFY(graph->cursorVisible(1));
        QCOMPARE(graph->graphMode(), GraphMode::Cursor);
        // The read-out already has a value when the mode is entered, before a cursor has been
        // moved.
        QVERIFY(!x1Value->text().isEmpty());

        graphModeCombo->setCurrentIndex(1);
        emit graphModeCombo->activated(1);
        QVERIFY(!x1Value->isEnabled());
        QVERIFY(!graph->cursorVisible(2));
    }

    void helpOpensAtItsTopic_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("topic");
        QTest::newRow("F1 in a combo box") << "F1" << 100;
        QTest::newRow("Help button") << "CMD_HELP" << 100;
        QTest::newRow("Content item") << "Content" << 100;
        QTest::newRow("F1 on 2s") << "SEC2" << 30;
        QTest::newRow("F1 on Cross") << "CROSS" << 900;
        QTest::newRow("F1 on Exit") << "Exit" << 300;
        QTest::newRow("F1 on Assign Ports") << "ASSIGN_PORTS" << 300;
        QTest::newRow("F1 on Export CSV") << "EXPORT_CSV" << 600;
        QTest::newRow("F1 on Save Graph Image") << "SAVE_GRAPH_IMAGE" << 600;
        QTest::newRow("F1 on Time of Day") << "xAxisTimeOfDay" << 900;
        QTest::newRow("F1 on Large Reading") << "largeReading" << 400;
    }
    void helpOpensAtItsTopic()
    {
        QFETCH(QString, how);
        QFETCH(int, topic);
        WindowRig rig;
        auto *sampleCombo = panel<QComboBox>(*rig.window, "SAMPLE_COMBO");
        // The help is looked up in the window's folder, so it has to be there before the first
        // request.
        copyHelpInto(rig.dir.path());
        rig.window->show();
        QApplication::setActiveWindow(rig.window.get());
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        const auto ask = [&] {
            if (how == "F1") {
                sampleCombo->setFocus();
                QTest::keyClick(sampleCombo, Qt::Key_F1);
            } else if (how == "CMD_HELP") {
                rig.button("CMD_HELP")->click();
            } else if (how == "Content") {
                rig.item("Content")->trigger();
            } else {
                // The item highlighted in its open menu, then F1.
                QAction *item = rig.window->menuItem(how);
                auto *menu = qobject_cast<QMenu *>(item->parent());
                // A failed check returns from this lambda alone. The test itself goes on, and the
                // checks on the help viewer after ask() then fail as well.
                QVERIFY(menu);
                menu->popup(QPoint(10, 10));
                QVERIFY(QTest::qWaitForWindowExposed(menu));
                // The item has to be the highlighted one, because the menu as a whole receives the
                // key. Afterwards the menu must be closed, so that the help is usable and not
                // behind an open popup.
                menu->setActiveAction(item);
                QTest::keyClick(menu, Qt::Key_F1);
                QVERIFY(!menu->isVisible());
                QVERIFY(!rig.window->runState().RUNNING);
            }
        };
        ask();
        QVERIFY(rig.window->helpViewer());
        QCOMPARE(rig.window->helpViewer()->currentTopic(), topic);
        QVERIFY(rig.window->helpViewer()->isVisible());
        QVERIFY(rig.dialogs.messages.isEmpty());

        // Asked again once the help is minimized, it comes back.
        HelpViewer *help = rig.window->helpViewer();
        // The viewer is left on another topic first. Bringing the old window back unchanged would
        // otherwise be enough to pass, although the topic asked for has to be opened again.
        help->showTopic(200);
        help->showMinimized();
        // Minimizing the help does not give the focus back to the main window for certain, and F1
        // has to be pressed there for the second request.
        QApplication::setActiveWindow(rig.window.get());
        ask();
        QVERIFY(!help->isMinimized());
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentTopic(), topic);
    }

    void helpIndexOpensTheKeywordIndex()
    {
        WindowRig rig;
        copyHelpInto(rig.dir.path());
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        rig.item("INDEX")->trigger();
        HelpViewer *help = rig.window->helpViewer();
        QVERIFY(help->isVisible());
        QVERIFY(help->indexFilter()->text().isEmpty());
        // Pane 1 is the keyword index; the filter above is empty, so the index opens with its
        // whole list.
        QCOMPARE(help->currentPane(), 1);
        help->showMinimized();
        rig.item("INDEX")->trigger();
        QVERIFY(!help->isMinimized());
        QVERIFY(help->isVisible());

        // The main window's shortcuts stay in the main window: keys typed in help start nothing.
        QApplication::setActiveWindow(help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keySequence(help, QKeySequence("Ctrl+F5"));
        // In the main window these two keys would start a run and bring up the quit question, and
        // the two checks below look for exactly those effects.
        QTest::keySequence(help, QKeySequence("Ctrl+X"));
        QVERIFY(!rig.window->runState().RUNNING);
        QVERIFY(rig.dialogs.messages.isEmpty());
    }

    void aboutLocksTheWindowUntilOk()
    {
        WindowRig rig;
        rig.window->show();
        rig.window->START_ACQUISITION();
        rig.item("About")->trigger();
        AboutBox *box = rig.window->aboutBox();
        QVERIFY(box && box->isVisible());
        QVERIFY(!rig.window->isEnabled());
        QVERIFY(box->isEnabled());
        // The lock is on input alone: acquisition goes on behind the box and loses no samples
        // while it is open.
        QVERIFY(rig.window->runState().RUNNING);

        // The window's shortcuts are input to the window too: none of them runs while the box is open.
        QApplication::setActiveWindow(box);
        QTest::keySequence(box, QKeySequence("Ctrl+X"));
        QTest::keySequence(box, QKeySequence("Shift+F5"));
        QVERIFY(rig.dialogs.messages.isEmpty());
        QVERIFY(rig.window->runState().RUNNING);

        box->CMD_OK->click();
        QVERIFY(!box->isVisible());
        QVERIFY(rig.window->isEnabled());

        rig.item("About")->trigger();
        // The same box is shown again and not a new one, so the pointer taken above stays usable
        // for the rest of the test.
        QCOMPARE(rig.window->aboutBox(), box);
        QVERIFY(box->isVisible());
        // The box can be left by its button or by its close box, and either way has to unlock the
        // window. A path that forgot it would leave the program running but out of reach.
        box->close();
        QVERIFY(rig.window->isEnabled());
    }

    void zoomAllPutsBothSelectorsBackToAuto()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *amplitudeCombo = panel<QComboBox>(w, "AMPLITUDE_COMBO");
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        auto *sampleCombo = panel<QComboBox>(w, "SAMPLE_COMBO");
        amplitudeCombo->setCurrentIndex(10);
        // As in cursorModeEnablesTheReadOuts, the signal is emitted by hand because setting the
        // index does not count as a user's choice.
        emit amplitudeCombo->activated(10);
        sampleCombo->setCurrentIndex(4);
        emit sampleCombo->activated(4);
        QCOMPARE(amplitudeCombo->toolTip(), QStringLiteral("Manual amplitude range"));
        // Index 4 is "100 samples", which fixes the width of the X axis at 100, wherever the range
        // starts.
        QCOMPARE(graph->axisMaximum(GraphAxis::X) - graph->axisMinimum(GraphAxis::X), 100.0);

        rig.button("CMD_ZOOM")->click();
        QCOMPARE(amplitudeCombo->currentIndex(), 0);
        QCOMPARE(sampleCombo->currentIndex(), 0);
        // The tool tip belongs to the choice and not to the combo box, so it has to change back
        // along with the index.
        QCOMPARE(sampleCombo->toolTip(), QStringLiteral("Time scale will automatically adjust to fit all samples"));
        QVERIFY(graph->axisAutomatic(GraphAxis::Y));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated code is included below,
// after the class it needs to see; without it the program would not link. With widgets in use,
// QTEST_MAIN also creates the QApplication before the tests run.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
