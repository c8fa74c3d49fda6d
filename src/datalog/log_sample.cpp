/*
 * Takes one reading through the gate, the record, the live page, the buffer and the memory bar.
 * The order matters: appendLiveLine must see BLOCK_POS before STORE_SAMPLE moves it, since 1 there
 * means a new page.
 */
#include "datalog/log_sample.h"

#include "datalog/sample_text.h"
#include "meter/reading.h"
#include "meter/run_state.h"
#include "meter/segments.h"

namespace vantrel {

bool takesSample(const RunState &run, const Reading &reading)
{
    return !run.STOPPED && isMeasuredFunction(reading.FUNC_INDEX);
}

LogSampleResult LOG_SAMPLE(LogTargets to, const RunState &run, const Reading &reading, const SampleStamp &stamp,
                           const MemoryBarBasis &bar)
{
    LogSampleResult result;
    SampleBuffer *buffer = to.buffer;
    if (!takesSample(run, reading) || (buffer && buffer->BUFFER_FULL))
        return result;
    result.logged = true;
    result.record = makeSampleRecord(stamp.seconds, reading);
    if (to.view && buffer)
        result.window = appendLiveLine(*to.view, *buffer, liveLine(stamp.text, reading, PACK_DIGIT(reading)));
    if (!buffer)
        return result;
    result.store = STORE_SAMPLE(*buffer, result.record);
    // STORE_SAMPLE has already counted the sample, so its index from 0 is one less than the count.
    // A sample not stored gets no date.
    if (result.store.stored)
        buffer->dates.note(buffer->samplesLogged() - 1, {stamp.date, stamp.utcOffset});
    result.memoryBar = SHOW_TIME_REMAINING(buffer->BLOCK_COUNT, buffer->BLOCK_POS, buffer->BUFFER_FULL,
                                           bar.samplePeriodMs, bar.tooltip);
    return result;
}

}  // namespace vantrel
