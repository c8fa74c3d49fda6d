#pragma once
// Finds the meter's frame in one chunk of received bytes (everything that was waiting at one
// receive notification) and keeps it.
//
// The caller does the rest of the receive handling, in this order:
//   1. restart the no-data watchdog (for every chunk, valid or not), before or after the search;
//   2. on acceptance: NEW_READING = true, DECODE_READING, SHOW_LCD, SET_ANALOG;
//   3. always discard what is still waiting in the port, then set the receive threshold to
//      newThreshold (the 9/10 alternation moves where the next chunk is cut until frames line up).
#include "meter/meter_frame.h"

#include <QByteArray>

namespace vantrel {

struct FrameSearchResult {
    bool accepted = false;
    int offset = -1;       // where the accepted frame starts in the chunk
    int newThreshold = 9;  // receive threshold the port must get now
};

inline constexpr int kFrameOffsetsTried = 4;  // offsets 0..3

// Tries offsets 0..3 (while a whole frame fits) for a frame whose checksum and CHECK_FRAME pass;
// the first one is copied into FRAME_MODE..FRAME_FLAGS3 and the rest of the chunk is dropped.
// FRAME_CHECKSUM keeps the ninth byte of the last candidate examined, accepted or not.
FrameSearchResult READ_FRAME(const QByteArray &chunk, MeterFrame &frame, int currentThreshold);

}  // namespace vantrel
