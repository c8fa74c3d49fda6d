#pragma once
// Turns the frame just accepted by READ_FRAME into the Reading, and guards the start of a run
// against the meter's relative mode.
#include "meter/meter_frame.h"
#include "meter/reading.h"
#include "meter/run_state.h"

namespace vantrel {

struct DecodeResult {
    // The first frame after a start carries REL. The caller must run STOP_ACQUISITION and then show
    // "Please disable relative mode before acquiring data" (title "Warning", exclamation, OK).
    // STOPPED is still True, so the displays skip this frame; decoding itself never reads STOPPED
    // after the guard, so stopping right after this call has the same effect as stopping inside it.
    bool relGuard = false;
};

inline constexpr auto kRelWarningText = "Please disable relative mode before acquiring data";

// Writes every field of the Reading from the frame; clears STOPPED when the frame has REL off.
DecodeResult DECODE_READING(const MeterFrame &frame, Reading &reading, RunState &run);

// The unit the graph's axis names for a function, without prefix ("V", "ohm"; "°C" for temperature,
// whose display may say "°F" instead); "" for no function.
QString baseUnitOf(FuncIndex function);

// The value a message stands for on the graph and in the log (MSG_INDEX set, MSG_FLAG true): " OF " full
// scale, or the relative limit in the sign's direction; " HI " a logic 4.000, " LO " 0; "OPEn" full scale
// in 10 k; every other message 0.
void substituteMessageValue(Reading &reading);

// The unit the LCD shows for a function, before any prefix ("V", "OHM"; "°C" for temperature); "" for
// no function.
QStringView displayUnitOf(FuncIndex function);

}  // namespace vantrel
