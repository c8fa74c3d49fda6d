/*
 * Joins the logging session to the widgets that show it. Menus and buttons reach the window's
 * methods through wireCommands(), and these pass the work to the session or to the helper objects
 * for graph, log, exports and alarms. The session is handed the window itself; showReading(),
 * plotSample() and their like put readings and samples on the screen. The constructor builds in a
 * fixed order: session, widgets, helpers, wiring, then startUp(), which loads the settings and
 * recovers a run. Closing the window, commitSessionData() and endWithoutAsking() all end in
 * endProgram(), which does its work once.
 */
#include "ui/main_window.h"

#include "display/lcd_state.h"
#include "display/widgets/dial_widget.h"
#include "display/widgets/gauge_controller.h"
#include "display/widgets/large_reading_panel.h"
#include "display/widgets/lcd_panel.h"
#include "graph/widgets/graph_widget.h"
#include "meter/com_ports.h"
#include "meter/msg_table.h"
#include "meter/run_messages.h"
#include "meter/serial/qt_serial_link.h"
#include "meter/serial_link.h"
#include "platform/clock.h"
#include "platform/meter_folders.h"
#include "platform/meter_lock.h"
#include "platform/program_files.h"
#include "platform/safe_file_writer.h"
#include "settings/limits_file.h"
#include "settings/settings_record.h"
#include "ui/about_box.h"
#include "ui/alarm_commands.h"
#include "ui/export_commands.h"
#include "ui/graph_panel.h"
#include "ui/help_viewer.h"
#include "ui/icons.h"
#include "ui/large_reading_window.h"
#include "ui/log_panel.h"
#include "ui/menu_table.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QToolButton>

namespace vantrel {

namespace {
// Asked by the window's close and by the desktop's logout alike.
constexpr char kQuitQuestion[] = "Are you sure to quit?";
// How often the title looks again at which meters are open: another window's start or end shows in
// it within this time.
constexpr int kMetersLookMs = 2000;
}  // namespace

MainWindow::MainWindow(const QString &programDir, SerialLink *link, Dialogs *dialogs, Clock *clock, QWidget *parent)
    : MainWindow(portableFolders(programDir), link, dialogs, clock, parent)
{}

// A null link, dialogs or clock makes the window create its own and own it. One that is passed in
// is only pointed to, so the caller must keep it alive as long as the window uses it.
MainWindow::MainWindow(const ProgramFolders &folders, SerialLink *link, Dialogs *dialogs, Clock *clock, QWidget *parent)
    : QMainWindow(parent), folders_(folders), programDir_(folders.programDir),
      ownClock_(clock ? nullptr : std::make_unique<SystemClock>()), link_(link), dialogs_(dialogs),
      clock_(clock ? clock : ownClock_.get())
{
    setObjectName(QStringLiteral("MAIN_FRM"));
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<WidgetDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    if (!link_) {
        ownLink_ = std::make_unique<QtSerialLink>(programDir_);
        link_ = ownLink_.get();
    }
    session_ = new LoggingSession({bufferFilePath(programDir_), true}, *link_, *dialogs_, *clock_, *this, this);
    // From here on the window speaks through the session's dialogs, and the helpers made below get
    // the same object. ownDialogs_ stays behind for endProgram(), which closes its open boxes.
    dialogs_ = &session_->dialogs();

    // The helpers below copy the widget pointers and look up buttons and actions by name, so
    // panels and menus have to be built first.
    buildPanels();
    buildMenus();
    GraphPanelWidgets graph{
        GRAPH_CWGraph,  AMPLITUDE_COMBO,
        SAMPLE_COMBO,   GRAPH_MODE_COMBO,
        readOutLabels_, {X1_VAL_LBL, Y1_VAL_LBL, X2_VAL_LBL, Y2_VAL_LBL, X1_X2_VAL_LBL, Y1_Y2_VAL_LBL}};
    graphPanel_ = std::make_unique<GraphPanel>(graph, *session_, *dialogs_, appearance_);
    logPanel_ = std::make_unique<LogPanel>(LogPanelWidgets{DATA_LOG_TXT, MEMORY_BAR,
                                                           buttons_.value(QStringLiteral("CMD_PAGEUP")),
                                                           buttons_.value(QStringLiteral("CMD_PAGEDOWN"))},
                                           *session_);
    exports_ = std::make_unique<ExportCommands>(
        *session_, *dialogs_, *GRAPH_CWGraph, *this, [this](const QString &caption) { showCaption(caption); },
        programDir_, folders_.firstSaveFolder);
    alarmCommands_ = std::make_unique<AlarmCommands>(AlarmWidgets{DIGIT_FRAME, GRAPH_CWGraph,
                                                                  actions_.value(QStringLiteral("silenceAlarm")),
                                                                  [this] { return toolProgramTitle(); }},
                                                     *session_, *exports_, *this);

    gauge_ = new GaugeController(
        session_->reading(), session_->run(), KNOB_ANALOG,
        [this](const GaugeNeedles &n) {
            // The scale first: the needles of a new range must lie on it.
            KNOB_ANALOG->setScaleMaximum(n.scaleMax);
            KNOB_ANALOG->setScaleMinimum(n.scaleMin);
            KNOB_ANALOG->setNeedleValue(QLatin1String(kFullScaleMaxNeedle), n.pointerMax);
            KNOB_ANALOG->setNeedleValue(QLatin1String(kFullScaleMinNeedle), n.pointerMin);
            KNOB_ANALOG->setNeedleValue(QLatin1String(kFillMaxNeedle), n.fillMax);
            KNOB_ANALOG->setNeedleValue(QLatin1String(kFillMinNeedle), n.fillMin);
            KNOB_ANALOG->setNeedleValue(QLatin1String(kReadingNeedle), n.pointer1);
        },
        this);

    // Wired only now, since the graph lambdas take graphPanel_.get(). startUp() comes after the
    // things it touches: the gauge, the graph panel and the actions.
    wireCommands();
    startUp();
    // Only a window that took its meter has others beside it to look at.
    if (!folders_.metersDir.isEmpty()) {
        auto *metersTimer = new QTimer(this);
        metersTimer->setInterval(kMetersLookMs);
        metersTimer->setTimerType(Qt::VeryCoarseTimer);
        connect(metersTimer, &QTimer::timeout, this, &MainWindow::showMetersOpen);
        metersTimer->start();
    }
}

// Defined here because deleting what the unique_ptr members hold needs the full types, which this
// file includes.
MainWindow::~MainWindow() = default;

void MainWindow::wireCommands()
{
    // A menu item and its button run one procedure.
    using Procedure = void (MainWindow::*)();
    // A row names a menu item, a button or both; null means there is none. CMD_PAGEUP has no item
    // and Save_As no button. A name has to match its key in actions_ or buttons_: value() gives
    // null for an unknown one, and connect() then makes no connection.
    struct Wire {
        const char *item;
        const char *button;
        Procedure procedure;
    };
    static constexpr Wire kWires[] = {
        {"Save", "CMD_SAVE", &MainWindow::SAVE_LOG},
        {"Save_As", nullptr, &MainWindow::SAVE_LOG_AS},
        {"EXPORT_CSV", nullptr, &MainWindow::onExportCsv},
        {"MENU_PRINT_GRAPH", "CMD_PRINT", &MainWindow::onPrintGraph},
        {"SAVE_GRAPH_IMAGE", nullptr, &MainWindow::onSaveGraphImage},
        {"Exit", "CMD_EXIT", &MainWindow::EXIT_PROGRAM},
        {"MENU_START", "CMD_PLAY", &MainWindow::START_ACQUISITION},
        {"MENU_STOP", "CMD_STOP", &MainWindow::STOP_ACQUISITION},
        {nullptr, "CMD_PAGEUP", &MainWindow::onPageUp},
        {nullptr, "CMD_PAGEDOWN", &MainWindow::onPageDown},
        {"CLEAR_LOG", "CMD_RESET", &MainWindow::CLEAR_MEMORY},
        {"AUTO_ZOOM", "CMD_ZOOM", &MainWindow::onZoomAll},
        {"zoomBack", nullptr, &MainWindow::onZoomBack},
        {"Content", "CMD_HELP", &MainWindow::SHOW_HELP_CONTENTS},
        {"INDEX", nullptr, &MainWindow::showHelpIndex},
        {"About", nullptr, &MainWindow::showAbout},
        {"largeReading", nullptr, &MainWindow::showLargeReading},
        {"newMeterWindow", nullptr, &MainWindow::openNewMeterWindow},
        {"ASSIGN_PORTS", nullptr, &MainWindow::assignPorts},
        {"limits", nullptr, &MainWindow::editLimits},
        {"silenceAlarm", nullptr, &MainWindow::silenceAlarm},
        {"alarms", nullptr, &MainWindow::showAlarms},
    };
    for (const Wire &w : kWires) {
        const Procedure procedure = w.procedure;
        if (w.item)
            connect(actions_.value(QString::fromLatin1(w.item)), &QAction::triggered, this,
                    [this, procedure] { (this->*procedure)(); });
        if (w.button)
            connect(buttons_.value(QString::fromLatin1(w.button)), &QToolButton::clicked, this,
                    [this, procedure] { (this->*procedure)(); });
    }
    for (int port = kFirstComPort; port <= kLastComPort; ++port)
        connect(actions_.value(comPortName(port)), &QAction::triggered, this, [this, port] { choosePort(port); });
    for (const SampleRate &rate : kSampleRates) {
        const int periodMs = rate.periodMs;
        connect(actions_.value(QString::fromLatin1(rate.item)), &QAction::triggered, this,
                [this, periodMs] { chooseRate(periodMs); });
    }
    // The lambdas below keep this plain pointer, so graphPanel_ must not be replaced once the
    // wiring is done.
    GraphPanel *graph = graphPanel_.get();
    // activated comes from the user's choice alone; an index set by code, as when the selectors
    // are filled, does not come back as a command.
    connect(AMPLITUDE_COMBO, &QComboBox::activated, this, [graph](int i) { graph->onAmplitudeChosen(i); });
    connect(SAMPLE_COMBO, &QComboBox::activated, this, [graph](int i) { graph->onSampleWindowChosen(i); });
    connect(GRAPH_MODE_COMBO, &QComboBox::activated, this, [graph](int i) { graph->onGraphModeChosen(i); });
    connect(GRAPH_CWGraph, &GraphWidget::cursorMoved, this,
            [graph](int cursor, double x, double y) { graph->onCursorMoved(cursor, x, y); });
    connect(GRAPH_CWGraph, &GraphWidget::wheelTurned, this,
            [graph](double key, double notches) { graph->onWheelTurned(key, notches); });
    connect(GRAPH_CWGraph, &GraphWidget::zoomedByUser, this,
            [graph](const ZoomView &before) { graph->onZoomedByUser(before); });
    connect(zoomBackButton_, &QToolButton::clicked, this, &MainWindow::onZoomBack);
    // The devices are looked up each time the menu opens, so the tips follow a link that changed
    // while the program ran.
    connect(menus_.value(QStringLiteral("COM")), &QMenu::aboutToShow, this, &MainWindow::describePorts);
    connect(actions_.value(QStringLiteral("xAxisSampleNumbers")), &QAction::triggered, this,
            [this] { chooseTimeOfDayAxis(false); });
    connect(actions_.value(QStringLiteral("xAxisTimeOfDay")), &QAction::triggered, this,
            [this] { chooseTimeOfDayAxis(true); });
    for (const char *item : appearanceItemNames()) {
        const QString name = QString::fromLatin1(item);
        connect(actions_.value(name), &QAction::triggered, this, [this, name] { chooseAppearance(name); });
    }
}

QList<const char *> MainWindow::appearanceItemNames()
{
    QList<const char *> names;
    for (const AppearanceItem &i : kLineWidthItems)
        names << i.name;
    for (const LineStyleItem &i : kLineStyleItems)
        names << i.name;
    for (const PointStyleItem &i : kPointStyleItems)
        names << i.name;
    names << kFillItem.name << kGridItem.name;
    return names;
}

void MainWindow::chooseAppearance(const QString &item)
{
    // Changes the record first; showAppearance() then sets each mark and the graph from it, which
    // also clears the mark of the choice just replaced.
    chooseAppearanceItem(appearance_, item);
    showAppearance();
}

void MainWindow::showAppearance()
{
    for (const char *item : appearanceItemNames())
        actions_.value(QString::fromLatin1(item))->setChecked(appearanceItemChecked(appearance_, item));
    appearance_.applyTo(*GRAPH_CWGraph);
}

// Takes the same way as the menu clicks, so the session and the marks are both set. setChecked()
// emits toggled and not triggered, so restoring a choice does not run its command a second time.
void MainWindow::applySettings(const SettingsRecord &settings)
{
    choosePort(settings.port);
    chooseRate(settings.samplePeriodMs());
    appearance_ = settings.appearance();
    showAppearance();
}

void MainWindow::chooseTimeOfDayAxis(bool on)
{
    // endProgram() saves options_, and startUp() passes the saved value back in here at the next
    // start.
    options_.timeOfDayAxis = on;
    actions_.value(QString::fromLatin1(on ? "xAxisTimeOfDay" : "xAxisSampleNumbers"))->setChecked(true);
    GRAPH_CWGraph->setTimeOfDayLabels(on);
}

// Sets the place the window takes when the user leaves the maximized state; startUp() maximizes it
// only afterwards, so this stays as the normal geometry. The available area leaves out panels and
// taskbars. Without a screen the window stays where it is.
void MainWindow::placeRestoredWindow()
{
    // move() places the frame, also before the window has one.
    const QScreen *onScreen = screen();
    if (!onScreen)
        return;
    const QRect place = restoredWindowGeometry(onScreen->availableGeometry());
    resize(place.size());
    move(place.topLeft());
}

void MainWindow::startUp()
{
    // Every field starts at its struct's own initial value; only the steps that change what the
    // window shows, or what the port and timers are told, are left here, in their order.
    placeRestoredWindow();
    showCaption(QString::fromLatin1(kProgramCaption));
    helpFile_ = folders_.helpFolder;
    setWindowIcon(vantrelIcon(IconId::Program));

    graphPanel_->fillSelectors();

    (void)MSG_TABLE();  // filled once, here, before any frame can need it

    setRunCommands(false);

    link_->setSettings(AcquisitionControl::kPortSettings);

    gauge_->reset();

    // Paging stays off until a log window update brings its own flags for the two buttons.
    buttons_.value(QStringLiteral("CMD_PAGEUP"))->setEnabled(false);
    buttons_.value(QStringLiteral("CMD_PAGEDOWN"))->setEnabled(false);

    DIGIT_FRAME->blank();

    graphPanel_->showAtStartUp();

    applySettings(LOAD_SETTINGS(programDir_));
    session_->setLimits(loadLimits(programDir_));
    chooseTimeOfDayAxis(loadOptions(programDir_).timeOfDayAxis);
    session_->showTimeRemaining();
    // Before anything can write over them: the samples of a run that the last copy left behind.
    (void)session_->recoverRun(true);
    // A write of the folder's own files that a kill cut off left its temporary behind: one read of the
    // folder at each start clears them. Exports clear theirs at the next save to the same file.
    if (const Outcome cleared = removeProgramLeftOvers(programDir_); !cleared.ok)
        dialogs_->message(notice(cleared.message, MessageIcon::Exclamation));
    picPRINT->hide();

    setWindowState(Qt::WindowMaximized);
}

void MainWindow::setRunCommands(bool running)
{
    actions_.value(QStringLiteral("MENU_START"))->setEnabled(!running);
    buttons_.value(QStringLiteral("CMD_PLAY"))->setEnabled(!running);
    actions_.value(QStringLiteral("MENU_STOP"))->setEnabled(running);
    buttons_.value(QStringLiteral("CMD_STOP"))->setEnabled(running);
}

void MainWindow::setPortMenusEnabled(bool enabled)
{
    menus_.value(QStringLiteral("COM"))->setEnabled(enabled);
    actions_.value(QStringLiteral("ASSIGN_PORTS"))->setEnabled(enabled);
    menus_.value(QStringLiteral("RATE"))->setEnabled(enabled);
}

void MainWindow::START_ACQUISITION()
{
    session_->START_ACQUISITION();
}

void MainWindow::STOP_ACQUISITION()
{
    session_->STOP_ACQUISITION();
}

void MainWindow::SHOW_LCD()
{
    if (session_->run().STOPPED)
        return;
    const LcdState state = lcdState(session_->reading(), session_->frame());
    DIGIT_FRAME->apply(state);
    // Kept even with no large window open, so that one opened later has the latest reading at
    // once.
    shownReading_ = largeReading(state, session_->reading().FUNC_INDEX);
    if (largeReading_)
        largeReading_->panel()->apply(*shownReading_);
}

void MainWindow::showLargeReading()
{
    // Made at the first request and then kept, as closing it hides it. Until now the updates
    // passed it by, so a new window is given the titles, the last reading, the figures and the
    // alarm before it is shown. Anything more that the large window is to show has to be sent here
    // too.
    if (!largeReading_) {
        largeReading_ = new LargeReadingWindow(this);
        showToolTitles();
        if (shownReading_)
            largeReading_->panel()->apply(*shownReading_);
        showLargeFigures();
        showLargeAlarm();
    }
    largeReading_->present();
}

void MainWindow::showLargeFigures()
{
    if (largeReading_)
        largeReading_->panel()->setFigures(graphPanel_->runFigures());
}

// The large reading takes the LCD's colour: the alarm's while the LCD shows it.
void MainWindow::showLargeAlarm()
{
    if (largeReading_)
        largeReading_->panel()->setAlarm(DIGIT_FRAME->inAlarm());
}

void MainWindow::showReading()
{
    SHOW_LCD();
    gauge_->SET_ANALOG();
}

// Called with true when the line gives noise and with false when frames are back. The warning's
// message() call can still be waiting when the second call comes; framesBack_ and noiseNoticeOpen_
// carry the news between the two. With the warning open it changes its own text; with it closed, a
// new notice is queued.
void MainWindow::showLinkNoise(bool noisy)
{
    const QString port = QStringLiteral("COM %1").arg(session_->run().COM_PORT);
    if (!noisy) {
        framesBack_ = true;
        // Told after the receive handler has returned, never from within it; a warning still open says
        // it itself.
        if (!noiseNoticeOpen_)
            QMetaObject::invokeMethod(
                this, [this, port] { dialogs_->message(notice(framesBackText(port), MessageIcon::Information)); },
                Qt::QueuedConnection);
        return;
    }
    // Cleared before the box opens, or a recovery from an earlier spell would be shown in it at
    // once.
    framesBack_ = false;
    MessageRequest request = warning(linkNoiseText(port));
    request.update = [this, port] {
        return MessageUpdate{framesBack_ ? framesBackText(port) : QString(), MessageAnswer::Ok};
    };
    // True just as long as message() has not returned; in that time a recovery queues no second
    // box.
    noiseNoticeOpen_ = true;
    dialogs_->message(request);
    noiseNoticeOpen_ = false;
}

void MainWindow::stopGauge()
{
    gauge_->stop();
}

void MainWindow::hideReading()
{
    DIGIT_FRAME->hide();
    gauge_->hideDial();
    // Forgotten, so a large window made from now on starts without the old reading.
    shownReading_.reset();
    if (largeReading_)
        largeReading_->panel()->blank();
}

void MainWindow::EXIT_PROGRAM()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The session is ending already, so the question has been settled and the close goes through
    // without it.
    if (session_->isEnding()) {
        event->accept();
        return;
    }
    if (!quitConfirmed()) {
        event->ignore();
        return;
    }
    endProgram();
    event->accept();
}

// False is returned only when the user was asked and did not agree; nothing has been ended then.
// With mayAsk false the program ends without a question, and when it is ending already
// endProgram() returns at once.
bool MainWindow::commitSessionData(bool mayAsk)
{
    if (mayAsk && !session_->isEnding() && !quitConfirmed())
        return false;
    endProgram();
    return true;
}

bool MainWindow::quitConfirmed()
{
    const MessageAnswer answer = dialogs_->message(session_->losingQuestion(QString::fromLatin1(kQuitQuestion)));
    // A signal or the desktop's logout may have ended the program while the question was open.
    return answer == MessageAnswer::Yes || session_->isEnding();
}

void MainWindow::endWithoutAsking()
{
    endProgram();
}

// Runs its steps once, however many ways lead here: the first call marks the session as ending and
// later ones return. A close, a logout and a signal may overlap while a box is open.
void MainWindow::endProgram()
{
    if (session_->isEnding())
        return;
    // Ending before the boxes are closed: the code under a box open now finds the program ending.
    session_->beginEnding();
    // A box open now, or one the code under it opens on its way back, would hold the exit.
    if (ownDialogs_)
        ownDialogs_->end();
    session_->shutDown();
    // Settings that cannot be saved cost only this run's choices: the exit is told nothing and goes on.
    (void)SAVE_SETTINGS(
        programDir_, SettingsRecord::fromState(session_->run().COM_PORT, int(session_->samplePeriodMs()), appearance_));
    // Like DEFAULT.CFG: a file that cannot be written costs only this run's choice.
    (void)saveOptions(programDir_, options_);
    // Comes last, after the session is shut down and the settings and options have been dealt
    // with, so a receiver that quits the program cuts none of that off.
    emit exitConfirmed();
}

void MainWindow::choosePort(int comPort)
{
    session_->choosePort(comPort);
    actions_.value(comPortName(comPort))->setChecked(true);
}

void MainWindow::chooseRate(int periodMs)
{
    // A period found in no row leaves the marks as they are but still goes to the session.
    for (const SampleRate &rate : kSampleRates)
        if (rate.periodMs == periodMs)
            actions_.value(QString::fromLatin1(rate.item))->setChecked(true);
    session_->chooseRate(periodMs);
}

void MainWindow::restartGraph()
{
    // The large figures are read from the graph panel, so they are sent on after it has changed.
    // plotSample() and clearGraph() keep the same order.
    graphPanel_->restartForRun();
    showLargeFigures();
}

void MainWindow::plotSample(Reading &reading, RunState &run, const std::optional<LoggedSample> &sample)
{
    graphPanel_->plotSample(reading, run, sample);
    showLargeFigures();
}

void MainWindow::clearGraph()
{
    graphPanel_->clearForClearMemory();
    showLargeFigures();
}

void MainWindow::onZoomBack()
{
    graphPanel_->onZoomBack();
}

void MainWindow::onZoomAll()
{
    graphPanel_->onZoomAll();
}

void MainWindow::onPrintGraph()
{
    graphPanel_->onPrintGraph();
}

void MainWindow::describePorts()
{
    // Which device each COM item stands for, so the user can see where a link points.
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        const QString device = link_->resolvedDevice(port);
        if (device.isEmpty())
            continue;
        QAction *item = actions_.value(comPortName(port));
        item->setToolTip(device);
        item->setStatusTip(device);
    }
}

void MainWindow::SHOW_HELP_CONTENTS()
{
    showHelpTopic(kHelpContentsTopic);
}

void MainWindow::showHelpTopic(int topic)
{
    madeHelpViewer().showTopic(topic);
}

void MainWindow::showHelpIndex()
{
    madeHelpViewer().showIndex();
}

HelpViewer &MainWindow::madeHelpViewer()
{
    if (!help_)
        help_ = std::make_unique<HelpViewer>(helpFile_);
    return *help_;
}

void MainWindow::showAbout()
{
    if (!about_) {
        about_ = new AboutBox(this);
        about_->setFilesFolder(programDir_, folders_.meter);
        // The counterpart of the setEnabled(false) below: the main window takes input again when
        // closed is emitted, so each way of closing the box must emit it. Connected once, as the
        // box is kept.
        connect(about_, &AboutBox::closed, this, [this] {
            setEnabled(true);
            activateWindow();
        });
    }
    // The main window takes no input while the box is open; timers and the port go on.
    setEnabled(false);
    about_->present();
}

void MainWindow::showCaption(const QString &caption)
{
    // The title is rebuilt from caption_ at each look at the meters, so a title set directly on
    // the window would be lost; change it through here.
    caption_ = caption;
    showMetersOpen();
}

void MainWindow::showMetersOpen()
{
    // Looks for a meter other than this window's own. For meter 1, open meters 1 and 2 give true
    // and 1 alone gives false. Without a meters folder it stays false.
    bool otherOpen = false;
    if (!folders_.metersDir.isEmpty())
        for (const int meter : openMeters(folders_.metersDir))
            otherOpen = otherOpen || meter != folders_.meter;
    otherMeterOpen_ = otherOpen;
    setWindowTitle(meterWindowTitle(caption_, folders_.meter, otherOpen));
    showToolTitles();
}

// The large reading and the Alarms window name their meter as the main window does, without the file the
// log was saved in.
QString MainWindow::toolProgramTitle() const
{
    return meterWindowTitle(QString::fromLatin1(kProgramCaption), folders_.meter, otherMeterOpen_);
}

void MainWindow::showToolTitles()
{
    const QString programTitle = toolProgramTitle();
    if (largeReading_)
        largeReading_->showProgramTitle(programTitle);
    if (alarmCommands_)
        alarmCommands_->showProgramTitle(programTitle);
}

void MainWindow::openNewMeterWindow()
{
    // A starter that has been set takes the place of the real start. Otherwise the same program is
    // started without arguments, detached, so it runs on when this window ends. The result tells
    // that it was started, not that it got a meter.
    const bool started = newMeterWindowStarter_ ? newMeterWindowStarter_()
                                                : QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    if (!started)
        dialogs_->message(warning(QStringLiteral("Cannot start a new meter window: %1 did not start.")
                                      .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()))));
}

void MainWindow::comeForward()
{
    // Drops the minimized bit before show() and raise(), which would not bring a minimized window
    // up, and leaves maximized as it was.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    emit cameForward();
}

}  // namespace vantrel
