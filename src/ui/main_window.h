#pragma once
// MAIN_FRM: the program's one window. It builds the panel tree under the names the rest of the program
// uses, wires menus and buttons to the procedures that own each change, and shows what its logging
// session reports.
#include "display/large_reading.h"
#include "meter/serial_ports.h"
#include "platform/layout_geometry.h"
#include "platform/program_files.h"
#include "session/logging_session.h"
#include "settings/options_file.h"
#include "settings/plot_appearance.h"
#include "ui/dialogs.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QToolButton;

namespace vantrel {

class AcquisitionControl;
class AlarmCommands;
class AlarmSound;
class LimitsDialog;
class Clock;
class AboutBox;
class DialWidget;
class ExportCommands;
class GraphPanel;
class LogPanel;
class GaugeController;
class HelpViewer;
class MemoryBar;
class PortAssignDialog;
class GraphWidget;
class LargeReadingWindow;
class LcdPanel;
struct LogWindowUpdate;
struct MemoryBarUpdate;
struct SettingsRecord;
class SerialLink;
class ShortcutGuard;

class MainWindow final : public QMainWindow, private SessionView {
    Q_OBJECT
public:
    // folders: where the help, the settings, the sample buffer and the COM links live.
    // A null link, dialogs or clock means the real one.
    explicit MainWindow(const ProgramFolders &folders, SerialLink *link = nullptr, Dialogs *dialogs = nullptr,
                        Clock *clock = nullptr, QWidget *parent = nullptr);
    // Everything in programDir, as in a portable copy.
    explicit MainWindow(const QString &programDir, SerialLink *link = nullptr, Dialogs *dialogs = nullptr,
                        Clock *clock = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    void START_ACQUISITION();
    void STOP_ACQUISITION();
    void EXIT_PROGRAM();
    void SAVE_LOG();
    void SAVE_LOG_AS();
    void onPrintGraph();
    void CLEAR_MEMORY();
    void onZoomAll();
    void onZoomBack();
    void onPageUp();
    void onPageDown();
    void SHOW_HELP_CONTENTS();
    void showHelpIndex();
    void showHelpTopic(int topic);
    void showAbout();
    // Opens the large reading, or brings it to the front; it shows the reading of now.
    void showLargeReading();
    // File, New Meter Window: the program started again, as a process of its own, which takes the next
    // free meter.
    void openNewMeterWindow();
    // A second start of this window's meter asked for it: shown, raised and active.
    void comeForward();
    // The title as the caption and the meters open now have it; looked at again every few seconds.
    void showMetersOpen();
    // Tests only: what New Meter Window starts instead of the program; false as a start that failed.
    void setNewMeterWindowStarterForTest(std::function<bool()> starter) { newMeterWindowStarter_ = std::move(starter); }
    void choosePort(int comPort);
    // Opens "Assign Ports", which points the COMn links at devices; idle only, like the port menu.
    void assignPorts();
    void chooseRate(int periodMs);
    // "Limits...": the limits of each function, kept in LIMITS.CFG and checked by the session.
    void editLimits();
    void silenceAlarm();
    void showAlarms();
    // The desktop's logout asks to commit data: the quit question where the session manager lets the
    // program ask, else the confirmed exit at once. False: the user answered No, the logout is to be
    // cancelled.
    bool commitSessionData(bool mayAsk);
    // The confirmed exit without a question, for a SIGTERM, SIGINT or SIGHUP.
    void endWithoutAsking();
    // True from the confirmed exit on: the program is to end, whichever loop is running.
    bool hasEnded() const { return session_->isEnding(); }

    LoggingSession &session() { return *session_; }
    const RunState &runState() const { return session_->run(); }
    const SampleBuffer &sampleBuffer() const { return session_->buffer(); }
    // Tests only: lets a test bring the buffer near its end without logging 432,000 samples.
    SampleBuffer &sampleBufferForTest() { return session_->bufferForTest(); }
    AcquisitionControl &acquisition() { return session_->acquisition(); }
    GaugeController &gauge() { return *gauge_; }
    const QTimer &sampleTimer() const { return session_->sampleTimer(); }
    // Tests only: one tick of SAMPLE_TIMER, run as its timeout runs it, without waiting for the timer.
    void sampleTimerTickForTest() { session_->SAMPLE_TIMER_Timer(); }
    HelpViewer *helpViewer() const { return help_.get(); }  // none until help was first asked for
    AboutBox *aboutBox() const { return about_; }
    LargeReadingWindow *largeReadingWindow() const { return largeReading_; }  // none until first opened
    PortAssignDialog *portAssignDialog() const { return portDialog_; }        // none until first opened
    LimitsDialog *limitsDialog() const { return limitsDialog_; }              // none until first opened
    AlarmCommands &alarmCommands() { return *alarmCommands_; }
    // Tests only: an alarm sound that is not heard, instead of the shipped one. The window does not own it.
    void setAlarmSoundForTest(AlarmSound *sound);
    // Tests only: the serial devices the dialog lists, instead of the system's. The window does not own it.
    void setPortListForTest(const SerialPortList *ports) { ports_ = ports; }
    QAction *menuItem(const QString &name) const { return actions_.value(name); }
    QToolButton *button(const QString &name) const { return buttons_.value(name); }

signals:
    // The user confirmed the exit; everything is closed and saved, the program may end now.
    void exitConfirmed();
    // comeForward() was done.
    void cameForward();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPanels();
    void buildMenus();
    void wireCommands();
    void startUp();
    void placeRestoredWindow();
    void setRunCommands(bool running);
    void setPortMenusEnabled(bool enabled);
    void layOut();
    static QList<const char *> appearanceItemNames();
    void chooseAppearance(const QString &item);
    void showAppearance();
    void applySettings(const SettingsRecord &settings);
    void chooseTimeOfDayAxis(bool on);
    void scrollContent();
    void describePorts();
    void SHOW_LCD();
    void showLargeFigures();
    void showLargeAlarm();
    QString toolProgramTitle() const;
    void showToolTitles();
    void onExportCsv();
    void onSaveGraphImage();

    // What the session reports.
    void showRunCommands(bool running) override;
    void showPortMenus(bool enabled) override { setPortMenusEnabled(enabled); }
    void showReading() override;
    void showLinkNoise(bool noisy) override;
    void stopGauge() override;
    void restartGraph() override;
    void showLogWindow(const LogWindowUpdate &update) override;
    void showMemoryBar(const MemoryBarUpdate &update) override;
    void plotSample(Reading &reading, RunState &run, const std::optional<LoggedSample> &sample) override;
    void hideReading() override;
    void showLogFileName(const QString &caption) override { showCaption(caption); }
    void showCaption(const QString &caption);
    void clearGraph() override;
    void sampleLogged(const LoggedSample &sample, std::optional<RunEnd> ended) override;
    void runEnded(RunEnd) override {}
    void alarmStarted(const AlarmRecord &alarm) override;
    void alarmEnded(const AlarmRecord &alarm) override;
    void showAlarmCommandTrouble(const QString &text) override;
    void alarmsCleared() override;
    bool quitConfirmed();  // the quit question: Yes, or the program ended while it was open
    void endProgram();
    HelpViewer &madeHelpViewer();  // made when help is first asked for

    ProgramFolders folders_;
    QString programDir_;
    QString caption_;              // the title without the meter, as the session and the exports tell it
    bool otherMeterOpen_ = false;  // another meter's window or logger was open at the last look
    std::function<bool()> newMeterWindowStarter_;
    std::unique_ptr<SerialLink> ownLink_;
    std::unique_ptr<WidgetDialogs> ownDialogs_;
    std::unique_ptr<Clock> ownClock_;
    SerialLink *link_;
    Dialogs *dialogs_;  // the session's once it is made: every box the window opens holds the watchdog
    Clock *clock_;

    LoggingSession *session_ = nullptr;
    QString helpFile_;
    PlotAppearance appearance_;
    ProgramOptions options_;
    // The commands, by what they serve; made once the panels are built.
    std::unique_ptr<GraphPanel> graphPanel_;
    std::unique_ptr<LogPanel> logPanel_;
    std::unique_ptr<ExportCommands> exports_;
    std::unique_ptr<AlarmCommands> alarmCommands_;
    LayoutState layout_;
    QWidget *clientArea_ = nullptr;

    QHash<QString, QAction *> actions_;
    QHash<QString, QMenu *> menus_;
    QHash<QString, QToolButton *> buttons_;
    QList<QLabel *> readOutLabels_;  // the twelve cursor read-out labels, captions and values
    ShortcutGuard *shortcutGuard_ = nullptr;
    GaugeController *gauge_ = nullptr;
    bool noiseNoticeOpen_ = false;      // the link-noise warning is waiting for its OK
    bool framesBack_ = false;           // frames came back while it waited
    std::unique_ptr<HelpViewer> help_;  // a window of its own
    AboutBox *about_ = nullptr;
    LargeReadingWindow *largeReading_ = nullptr;
    // What the LCD shows, as the large reading shows it; none while the LCD is blank or hidden.
    std::optional<LargeReading> shownReading_;
    std::unique_ptr<SerialPortList> ownPorts_;
    const SerialPortList *ports_ = nullptr;  // the system's list unless a test gave one
    PortAssignDialog *portDialog_ = nullptr;
    LimitsDialog *limitsDialog_ = nullptr;

    // The panel tree; each member's object name is its own name, by which everything outside the window
    // finds the widget.
    QWidget *PIC_MAIN = nullptr;
    QFrame *BUTTON_FRAME = nullptr;
    QFrame *MODE_FRAME = nullptr;
    QComboBox *AMPLITUDE_COMBO = nullptr;
    QComboBox *SAMPLE_COMBO = nullptr;
    QComboBox *GRAPH_MODE_COMBO = nullptr;
    QToolButton *zoomBackButton_ = nullptr;  // beside the selectors
    QWidget *PIC_NORMAL = nullptr;
    QWidget *PIC_SCROLL = nullptr;
    QFrame *VIRTUAL_FRAME = nullptr;
    LcdPanel *DIGIT_FRAME = nullptr;
    DialWidget *KNOB_ANALOG = nullptr;
    QFrame *MAIN_FRAME = nullptr;
    MemoryBar *MEMORY_BAR = nullptr;
    QPlainTextEdit *DATA_LOG_TXT = nullptr;
    QFrame *SCOPE_FRAME = nullptr;
    QFrame *CURSOR_FRAME = nullptr;
    QLabel *X1_LBL = nullptr, *Y1_LBL = nullptr, *X2_LBL = nullptr, *Y2_LBL = nullptr;
    QLabel *X1_X2_LBL = nullptr, *Y1_Y2_LBL = nullptr;
    QLabel *X1_VAL_LBL = nullptr, *Y1_VAL_LBL = nullptr, *X2_VAL_LBL = nullptr, *Y2_VAL_LBL = nullptr;
    QLabel *X1_X2_VAL_LBL = nullptr, *Y1_Y2_VAL_LBL = nullptr;
    QWidget *PIC_GRAPH = nullptr;
    GraphWidget *GRAPH_CWGraph = nullptr;
    QLabel *picPRINT = nullptr;
    QScrollBar *HScroll = nullptr;
    QScrollBar *VScroll = nullptr;
};

}  // namespace vantrel
