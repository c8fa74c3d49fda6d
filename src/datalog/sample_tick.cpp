#include "datalog/sample_tick.h"

#include "datalog/log_sample.h"
#include "datalog/sample_buffer.h"
#include "datalog/sample_schedule.h"
#include "meter/run_state.h"
#include "meter/segments.h"

namespace vantrel {

SampleTickResult sampleTick(SampleSchedule &schedule, DataLogView *view, SampleBuffer *buffer, RunState &run,
                            const Reading &reading, double samplePeriodMs, const QString &memoryBarTooltip)
{
    SampleTickResult result;
    const TickOutcome tick = schedule.tick(run.NEW_READING, buffer && buffer->BUFFER_FULL);
    if (tick.setInterval)
        result.restartTimerMs = tick.intervalMs;
    if (!tick.logSample)
        return result;

    const LogSampleResult logged = LOG_SAMPLE(view, buffer, run, reading, tick.stamp, tick.stampText, tick.stampDate,
                                              view ? PACK_DIGIT(reading) : QString(), samplePeriodMs, memoryBarTooltip);
    if (logged.logged) {
        result.sample = LoggedSample{logged.record, tick.stampDate};
        if (view)
            result.logWindow = logged.window;
        if (logged.store.bufferFull) {
            result.endRun = true;
            result.fullMemoryBar = {true, memoryBarTooltip, 0};
            result.bufferFullMessage = notice(QString::fromLatin1(kBufferFullMessage));
        }
        result.memoryBar = logged.memoryBar;
    }
    result.plot = !run.STOPPED;
    if (!logged.store.rewriteNotice.isEmpty())
        result.rewriteNotice = notice(logged.store.rewriteNotice, MessageIcon::Information);
    if (logged.store.blockWriteFailed) {
        result.stopRun = true;
        result.writeFailedMessage =
            notice(blockWriteFailedMessage(buffer->filePath, logged.store.writeError), MessageIcon::Exclamation);
    }
    return result;
}

}  // namespace vantrel
