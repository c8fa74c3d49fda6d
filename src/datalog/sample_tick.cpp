/*
 * Turns one timer tick into a SampleTickResult: the schedule decides whether a sample is due,
 * LOG_SAMPLE logs it, and what both report is copied into fields for the front end to apply.
 */
#include "datalog/sample_tick.h"

#include "datalog/log_sample.h"
#include "datalog/sample_buffer.h"
#include "datalog/sample_schedule.h"
#include "meter/run_state.h"

namespace vantrel {

SampleTickResult sampleTick(SampleSchedule &schedule, LogTargets to, RunState &run, const Reading &reading,
                            const MemoryBarBasis &bar)
{
    SampleTickResult result;
    const TickOutcome tick = schedule.tick(run.NEW_READING, to.buffer && to.buffer->BUFFER_FULL);
    if (tick.setInterval)
        result.restartTimerMs = tick.intervalMs;
    if (!tick.logSample)
        return result;

    const LogSampleResult logged = LOG_SAMPLE(to, run, reading, tick.stamp, bar);
    if (logged.logged) {
        result.sample = LoggedSample{logged.record, tick.stamp};
        if (to.view)
            result.logWindow = logged.window;
        if (logged.store.bufferFull) {
            result.endRun = true;
            result.fullMemoryBar = {true, bar.tooltip, 0};
            result.bufferFullMessage = notice(QString::fromLatin1(kBufferFullMessage));
        }
        result.memoryBar = logged.memoryBar;
    }
    // Set outside the block above, so the plot does not depend on logged.logged; STOPPED is read
    // only after LOG_SAMPLE has had the run.
    result.plot = !run.STOPPED;
    if (!logged.store.rewriteNotice.isEmpty())
        result.rewriteNotice = notice(logged.store.rewriteNotice, MessageIcon::Information);
    // Blocks are written only where there is a buffer, so to.buffer is used here without a check.
    if (logged.store.blockWriteFailed) {
        result.stopRun = true;
        result.writeFailedMessage =
            notice(blockWriteFailedMessage(to.buffer->filePath, logged.store.writeError), MessageIcon::Exclamation);
    }
    return result;
}

}  // namespace vantrel
