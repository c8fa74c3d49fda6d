#pragma once
// The figures of the samples between the two cursors, shown in the plot's top-left corner in
// Cursor mode: count, minimum, maximum, mean and mean rate of change, messages counted apart.
#include <QString>

namespace vantrel {

class GraphControl;
struct GraphModeState;
struct PlotterState;
struct Reading;

// The lines of the note for the samples from one cursor to the other, both included; "" for an
// empty plot. Min and Max are written at the meter's resolution of the sample that holds them, the mean
// one digit finer than the finer of the two, the rate as the read-outs write an amplitude; each with
// the base unit.
QString cursorStatisticsText(const GraphControl &graph, const PlotterState &plotter, const Reading &reading);

// Cursor mode shows the note, every other mode takes it away.
void showCursorStatistics(GraphControl &graph, const PlotterState &plotter, const Reading &reading,
                          const GraphModeState &mode);

}  // namespace vantrel
