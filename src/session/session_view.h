#pragma once
// What a front end shows of a logging session. The session decides; a front end implements every one of
// these, an empty body where it has nothing to show (a logger without a window has no LCD).
#include "datalog/data_log_view.h"
#include "datalog/sample_tick.h"
#include "datalog/time_remaining.h"
#include "meter/acquisition.h"
#include "session/limit_crossing.h"

namespace vantrel {

struct Reading;
struct RunState;

class SessionView {
public:
    virtual ~SessionView() = default;

    virtual void showRunCommands(bool running) = 0;  // Start and Stop, menu items and buttons
    virtual void showPortMenus(bool enabled) = 0;    // the COM, Assign Ports and RATE menus
    virtual void showReading() = 0;                  // a frame was accepted: the LCD and the gauge follow it
    // Bytes arrive but none has been a frame for a while (true, once a spell), or frames came back.
    virtual void showLinkNoise(bool noisy) = 0;
    virtual void stopGauge() = 0;
    virtual void restartGraph() = 0;  // Start: the plot emptied, its X axis back to its start
    virtual void showLogWindow(const LogWindowUpdate &update) = 0;
    virtual void showMemoryBar(const MemoryBarUpdate &update) = 0;
    // A tick took a reading while STOPPED is False; `sample` is the sample it logged, if it logged one.
    // The plotter may reset MINMAX_RESET and the reading's temperature caption, as its rules say;
    // nothing else flows back.
    virtual void plotSample(Reading &reading, RunState &run, const std::optional<LoggedSample> &sample) = 0;
    // Clear memory, in its order: the reading hidden; then the names of the saved files forgotten and
    // the caption back to the program's; last the graph emptied.
    virtual void hideReading() = 0;
    virtual void showLogFileName(const QString &caption) = 0;
    virtual void clearGraph() = 0;
    // The end of a tick that logged a sample, after every message of it. `ended` says whether this
    // sample ended the run (a full buffer, a block that could not be written, an alarm that stops it).
    virtual void sampleLogged(const LoggedSample &sample, std::optional<RunEnd> ended) = 0;
    // The run ended from within, outside a tick (relative mode, the watchdog's No), after its message.
    virtual void runEnded(RunEnd why) = 0;
    // A logged sample went beyond a limit of its function, or an alarm is over: the sample back within
    // the limits, a change of function, new limits, or the end of the run. Told after the plot of the
    // sample and before sampleLogged; the end of one alarm before the start of the next. An alarm that
    // stops the run (AlarmRecord::stoppedRun) is told only as started, its end already set, before the
    // run stops; its sample's sampleLogged then says RunEnd::LimitAlarm.
    virtual void alarmStarted(const AlarmRecord &alarm) = 0;
    virtual void alarmEnded(const AlarmRecord &alarm) = 0;
    // The alarm's command could not start, failed, or still ran at the next alarm: each told once.
    virtual void showAlarmCommandTrouble(const QString &text) = 0;
    // Clear memory, after the graph: the alarms were those of the emptied log and went with it, a
    // lasting one too, so nothing of them is shown or heard any more (alarms() is empty).
    virtual void alarmsCleared() = 0;
};

}  // namespace vantrel
