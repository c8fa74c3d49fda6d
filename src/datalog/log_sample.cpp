#include "datalog/log_sample.h"

#include "datalog/sample_text.h"
#include "meter/reading.h"
#include "meter/run_state.h"

namespace vantrel {

bool takesSample(const RunState &run, const Reading &reading)
{
    return !run.STOPPED && isMeasuredFunction(reading.FUNC_INDEX);
}

LogSampleResult LOG_SAMPLE(DataLogView *view, SampleBuffer *buffer, const RunState &run, const Reading &reading,
                           int stamp, const QString &stampText, QDate stampDate, const QString &digitText,
                           double samplePeriodMs, const QString &tooltip)
{
    LogSampleResult result;
    if (!takesSample(run, reading) || (buffer && buffer->BUFFER_FULL))
        return result;
    result.logged = true;
    result.record = makeSampleRecord(stamp, reading);
    if (view && buffer)
        result.window = appendLiveLine(*view, *buffer, liveLine(stampText, reading, digitText));
    if (!buffer)
        return result;
    result.store = STORE_SAMPLE(*buffer, result.record);
    if (result.store.stored)
        buffer->dates.note(buffer->samplesLogged() - 1, stampDate);
    result.memoryBar =
        SHOW_TIME_REMAINING(buffer->BLOCK_COUNT, buffer->BLOCK_POS, buffer->BUFFER_FULL, samplePeriodMs, tooltip);
    return result;
}

}  // namespace vantrel
