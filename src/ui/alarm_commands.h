#pragma once
// What the window does with the session's alarms: the LCD's digits in the alarm colour and the limits
// on the graph while an alarm lasts, its sound until it is over or silenced, the Alarms window, and the
// command's trouble told in a box that never holds the window. An alarm that stopped the run is seen and
// heard until the user silences it or starts again: the user who left the bench must still be told.
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace vantrel {

class AlarmSound;
class AlarmsWindow;
class ExportCommands;
class GraphControl;
class LcdPanel;
class LoggingSession;
struct AlarmRecord;

struct AlarmWidgets {
    LcdPanel *lcd = nullptr;
    GraphControl *graph = nullptr;
    QAction *silence = nullptr;  // enabled while the sound is heard
    // The program's part of the main window's title, asked when the Alarms window opens.
    std::function<QString()> programTitle;
};

class AlarmCommands {
public:
    AlarmCommands(const AlarmWidgets &widgets, LoggingSession &session, ExportCommands &exports, QWidget &window);
    ~AlarmCommands();

    // Tests only: a sound that is not heard. The shipped one is made at the first alarm otherwise.
    void setSoundForTest(AlarmSound *sound) { sound_ = sound; }

    void alarmStarted(const AlarmRecord &alarm);
    void alarmEnded(const AlarmRecord &alarm);
    // A sample of a lasting alarm may be its worst so far: the list shows it.
    void sampleLogged();
    // Each trouble once, as a sentence: a box of its own beside the window, or a new line in the one
    // still open. `clause` is the runner's text, in lower case and without a full stop.
    void commandTrouble(const QString &clause);
    // The sound stops until the next alarm begins; the colour and the lines stay while the alarm lasts.
    // An alarm that stopped the run is over: silenced, nothing of it is shown any more.
    void silence();
    // Start: an alarm that stopped the last run is no longer told.
    void runStarted();
    // Clear memory took the alarms with the log: none is shown, heard or listed, whatever it was.
    void alarmsCleared();
    void showAlarmsWindow();
    // The program's part of the main window's title has changed: an open Alarms window shows it.
    void showProgramTitle(const QString &programTitle);

    AlarmsWindow *alarmsWindow() const { return alarmsWindow_; }  // none until first opened
    QMessageBox *troubleBox() const { return troubleBox_; }       // none while no trouble is shown

private:
    AlarmSound &sound();
    void showList();
    void showNoAlarm();

    AlarmWidgets widgets_;
    LoggingSession &session_;
    ExportCommands &exports_;
    QWidget &window_;
    std::unique_ptr<AlarmSound> ownSound_;
    AlarmSound *sound_ = nullptr;
    AlarmsWindow *alarmsWindow_ = nullptr;
    QPointer<QMessageBox> troubleBox_;  // gone once its OK closed it
    bool stoppedRunShown_ = false;      // an alarm that stopped the run is shown and heard
};

}  // namespace vantrel
