#pragma once
// LOG_SAMPLE: one sample into the live page, the sample buffer and the memory bar.
#include <QString>

#include "datalog/data_log_view.h"
#include "datalog/sample_buffer.h"
#include "datalog/sample_stamp.h"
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

// Where a sample goes. A front end without a log window has no `view` (no live line is built); one
// that keeps no buffer has neither: its samples never fill one, and the memory bar is left as it is.
struct LogTargets {
    DataLogView *view = nullptr;
    SampleBuffer *buffer = nullptr;
};

// What the memory bar's update is worked out from: the chosen period and the tooltip as it stands, so
// an unchanged text is not set again.
struct MemoryBarBasis {
    double samplePeriodMs = 1000;
    QString tooltip;
};

// `stamp` comes from TickOutcome. The live line shows the reading as PACK_DIGIT packs it.
LogSampleResult LOG_SAMPLE(LogTargets to, const RunState &run, const Reading &reading, const SampleStamp &stamp,
                           const MemoryBarBasis &bar);

}  // namespace vantrel
