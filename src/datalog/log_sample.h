#pragma once
// LOG_SAMPLE: one sample into the live page, the sample buffer and the memory bar.
#include <QDate>
#include <QString>

#include "datalog/data_log_view.h"
#include "datalog/sample_buffer.h"
#include "datalog/time_remaining.h"

namespace vantrel {

struct Reading;
struct RunState;

struct LogSampleResult {
    bool logged = false;     // false: STOPPED, or no function (FUNC_INDEX 15 or more); nothing changed
    SampleRecord record;     // the sample as logged, for a front end that writes it out as it comes
    LogWindowUpdate window;  // apply to DATA_LOG_TXT and the page buttons
    StoreResult store;       // blockWriteFailed / bufferFull: the window stops the run and tells the user
    MemoryBarUpdate memoryBar;
};

// Whether a sample of this reading is logged at all: not while STOPPED (REL not yet seen off), never
// without a measuring function (FUNC_INDEX 15 or more, 255 for none).
bool takesSample(const RunState &run, const Reading &reading);

// `stamp`/`stampText`/`stampDate` come from TickOutcome; `digitText` is PACK_DIGIT of the reading (unused for a
// message); `tooltip` is MEMORY_BAR's current tooltip.
// A front end without a log window passes no `view` (no live line is built); one that keeps no buffer
// passes neither: its samples never fill one, and the memory bar is left as it is.
LogSampleResult LOG_SAMPLE(DataLogView *view, SampleBuffer *buffer, const RunState &run, const Reading &reading,
                           int stamp, const QString &stampText, QDate stampDate, const QString &digitText,
                           double samplePeriodMs, const QString &tooltip);
inline LogSampleResult LOG_SAMPLE(DataLogView &view, SampleBuffer &buffer, const RunState &run, const Reading &reading,
                                  int stamp, const QString &stampText, QDate stampDate, const QString &digitText,
                                  double samplePeriodMs, const QString &tooltip)
{
    return LOG_SAMPLE(&view, &buffer, run, reading, stamp, stampText, stampDate, digitText, samplePeriodMs, tooltip);
}

}  // namespace vantrel
