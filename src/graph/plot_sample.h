#pragma once
// Appends each logged sample to the strip chart, restarting it when the measuring function or the
// temperature unit changes, and keeps the scales and the cursor read-outs in step with it.
#include "graph/cursor_readouts.h"
#include "graph/point_stamps.h"

#include <optional>

namespace vantrel {

class GraphControl;
struct GraphModeState;
struct PlotterState;
struct Reading;
struct RunState;
struct ScalesState;

// How close the plotted values must lie to count as flat, from the size of the newest one.
double plotTolerance(double value);

// The step of the reading's last digit as a power of ten: 3.999 V is -3, 399.9 mV is -4.
int displayStep(const Reading &reading);

// Returns the per-sample read-outs in Cursor mode, nothing otherwise (and nothing for a reading
// without a function to plot, which changes no state at all). The point takes `stamp` (local seconds,
// see point_stamps.h), the time its sample was logged at; kNoStamp leaves it without one.
std::optional<CursorReadouts> PLOT_SAMPLE(GraphControl &graph, Reading &reading, RunState &run, PlotterState &plotter,
                                          ScalesState &scales, const GraphModeState &mode, qint64 stamp = kNoStamp);

}  // namespace vantrel
