#pragma once
// The state of the data log window (live page, page shown) and the steps that change it:
// the live-page append, PAGE_UP, PAGE_DOWN and the data-log part of CLEAR_MEMORY.
// The window applies the LogWindowUpdate it is given and holds only the page shown.
#include <QString>
#include <cstdint>

#include "datalog/sample_buffer.h"

namespace vantrel {

struct TextExportNames;

struct DataLogView {
    QString LOG_TEXT;             // the live page as built by LOG_SAMPLE: live lines with CR LF
    std::int16_t VIEW_BLOCK = 0;  // the page shown; BLOCK_COUNT for the live page
    bool liveTextShown = true;    // the window holds LOG_TEXT (not a page read back)
};

struct LogWindowUpdate {
    bool clearWindow = false;  // empty DATA_LOG_TXT first
    QString appendText;        // then append this and put the caret at the end (nothing when empty)
    bool CMD_PAGEUP_enabled = false;
    bool CMD_PAGEDOWN_enabled = false;
    bool pageComplete = true;  // false: the page read back ends with an unread-records notice
};

// The live-page append of LOG_SAMPLE, given the live line (without line end). Runs before STORE_SAMPLE.
LogWindowUpdate appendLiveLine(DataLogView &view, const SampleBuffer &buffer, const QString &line);
LogWindowUpdate PAGE_UP(DataLogView &view, const SampleBuffer &buffer);
LogWindowUpdate PAGE_DOWN(DataLogView &view, const SampleBuffer &buffer);

// CLEAR_MEMORY's data-log steps, after the user said Yes: counters, LOG_TEXT, the export names,
// BUFFER_FULL and the pending blocks. The window also empties itself, sets the caption
// kProgramCaption and does the rest of the clear (graph, frame, port, NEW_READING, memory bar).
// The data log after a run was taken up at start-up, as a Stop leaves it: the records of the current
// block are the live page, which the next sample goes on from.
LogWindowUpdate showTakenUpRun(DataLogView &view, const SampleBuffer &buffer);

LogWindowUpdate clearDataLog(DataLogView &view, SampleBuffer &buffer, TextExportNames &names);

inline constexpr char kClearQuestion[] = "Are you sure to clear all memory?";

}  // namespace vantrel
