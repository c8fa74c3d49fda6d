#pragma once
// SAMPLE_TIMER's tick as one decision: the schedule, LOG_SAMPLE, and what the run, the memory bar, the
// plot and the user are to see of it. A front end applies the result in the order of its fields.
#include "datalog/data_log_view.h"
#include "datalog/time_remaining.h"
#include "platform/dialogs.h"

#include <optional>

class SampleSchedule;
struct SampleBuffer;
struct Reading;
struct RunState;

struct SampleTickResult {
    std::optional<int> restartTimerMs;         // stop SAMPLE_TIMER and start it again at this interval
    std::optional<LogWindowUpdate> logWindow;  // a sample was logged: the live page and the page buttons
    // The buffer has just become full. The rules end the run here as the watchdog's No ends it (port
    // closed, frame cleared, timers stopped, STOPPED kept); then the bar's pointer goes to 0 and the
    // message is shown, before the bar's own update below.
    bool endRun = false;
    MemoryBarUpdate fullMemoryBar;
    std::optional<MessageRequest> bufferFullMessage;
    MemoryBarUpdate memoryBar;
    bool plot = false;  // PLOT_SAMPLE: a tick that took a reading while STOPPED is False
    std::optional<MessageRequest> rewriteNotice;
    // A block could not be written. The samples stay in memory, but a run that cannot reach its file
    // must not go on unseen: it stops as Stop stops it, after the plot, so the graph shows what the log
    // holds; then the message.
    bool stopRun = false;
    std::optional<MessageRequest> writeFailedMessage;
};

// `memoryBarTooltip` is the bar's tooltip as it stands, so an unchanged text is not set again.
SampleTickResult SAMPLE_TICK(SampleSchedule &schedule, DataLogView &view, SampleBuffer &buffer, RunState &run,
                             const Reading &reading, double SAMPLE_PERIOD_MS, const QString &memoryBarTooltip);
