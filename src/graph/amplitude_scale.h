#pragma once
// The Y range of the graph: a fixed full scale R, or the program's own automatic range from the
// running minimum and maximum, set after every plotted value and by the amplitude selector.
#include "graph/axis_range.h"

#include <QString>
#include <optional>

namespace vantrel {

class GraphControl;
struct PlotterState;
struct Reading;
struct ScalesState;

// 0 to R, or -R to R for a signed function.
AxisRange manualAmplitudeRange(double range, bool isSigned);
// The automatic rule: a margin around the running minimum and maximum, or, when the values are
// flat within the tolerance, a band of ten tolerances each side of the value.
AxisRange automaticAmplitudeRange(double graphMin, double graphMax, double tolerance, double value, bool flat,
                                  bool isSigned);

// Sets the Y range for the value about to be appended and remembers the automatic Y range, so that
// going back to AUTO shows it at once. The X range is remembered by PLOT_SAMPLE after the append,
// which may move it.
void SET_AMPLITUDE_SCALE(GraphControl &graph, ScalesState &scales, const PlotterState &plotter, const Reading &reading,
                         double tolerance, double value, bool flat);

// The amplitude selector's choice: sets AMPLITUDE_RANGE and the axes. Returns the selector's new
// tooltip, or nothing (and changes nothing) for an index that is no entry.
std::optional<QString> chooseAmplitudeScale(int index, GraphControl &graph, ScalesState &scales,
                                            const PlotterState &plotter, const Reading &reading);

}  // namespace vantrel
