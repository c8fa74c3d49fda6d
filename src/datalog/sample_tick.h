#pragma once
// SAMPLE_TIMER's tick as one decision: the schedule, LOG_SAMPLE, and what the run, the memory bar, the
// plot and the user are to see of it. A front end applies the result in the order of its fields.
#include "datalog/data_log_view.h"
#include "datalog/log_sample.h"
#include "datalog/sample_record.h"
#include "datalog/sample_stamp.h"
#include "datalog/time_remaining.h"
#include "platform/dialogs.h"

#include <optional>

namespace vantrel {

class SampleSchedule;
struct Reading;
struct RunState;

// A sample as it was logged: the record and its stamp, whose date the record does not hold.
struct LoggedSample {
    SampleRecord record;
    SampleStamp stamp;
};

struct SampleTickResult {
    std::optional<int> restartTimerMs;         // stop SAMPLE_TIMER and start it again at this interval
    std::optional<LoggedSample> sample;        // a sample was logged; a front end without a window writes it out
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

// Without a log window `to` has no view, and there is no live page in the result; without a buffer it
// has neither, and the samples are the front end's alone: the buffer never fills, no block is written.
SampleTickResult sampleTick(SampleSchedule &schedule, LogTargets to, RunState &run, const Reading &reading,
                            const MemoryBarBasis &bar);

}  // namespace vantrel
