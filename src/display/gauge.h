#pragma once
// Rules of the analog gauge: when the dial shows, where its needle goes, how far it moves per tick
// of ANALOG_TIMER, and the dial's range for the current Reading. The dial widget applies them.
#include "meter/reading.h"
#include "meter/run_state.h"

namespace vantrel {

struct GaugeState {
    double GAUGE_VALUE = 0;   // needle position, signed counts
    double GAUGE_TARGET = 0;  // where the needle is going, signed counts
};

inline constexpr int kAnalogTimerMs = 200;
inline constexpr double kNeedleStep = 500;  // counts per tick

enum class GaugeAction {
    Unchanged,     // STOPPED: leave dial, timer and state alone
    HideAndStop,   // hide the dial, stop ANALOG_TIMER (its period stays kAnalogTimerMs)
    ShowAndStart,  // period kAnalogTimerMs, start ANALOG_TIMER, show the dial
};

// Sets GAUGE_TARGET (and zeroes the needle where the rules say so) for a new Reading and says what
// to do with the dial and its timer.
GaugeAction SET_ANALOG(const Reading &reading, const RunState &run, GaugeState &gauge);

// Positive full scale (marker needles) and scale end (dial limits), in dial numbers; the negative
// ones are their opposites. Computed in single precision, doubled in relative mode.
struct GaugeRange {
    float fullScale = 0;
    float scaleEnd = 0;
};
GaugeRange gaugeRange(const Reading &reading);

// The needle's next position: at most kNeedleStep closer to the target.
double stepNeedle(double value, double target);

// What one tick writes to the dial. The widget writes each value only when it differs from what
// the dial holds, so an idle needle costs no redraw.
struct GaugeNeedles {
    double pointer1 = 0;    // "Pointer-1"
    double pointerMax = 0;  // "Pointer-MAX"
    double pointerMin = 0;  // "Pointer-MIN"
    double fillMax = 0;     // "Pointer-FILLMAX"
    double fillMin = 0;     // "Pointer-FILLMIN"
    double scaleMax = 0;
    double scaleMin = 0;
};

// One tick of ANALOG_TIMER: moves GAUGE_VALUE one step and gives the dial's new values.
GaugeNeedles gaugeTick(const Reading &reading, GaugeState &gauge);

}  // namespace vantrel
