/*
 * Puts the graph into its starting state at start-up, at Start and at Clear memory. The last two
 * empty the plot before resetting the X axis and let the cursors follow the middle again.
 */
#include "graph/graph_restart.h"

#include "graph/graph_control.h"
#include "graph/plotter_state.h"
#include "graph/sample_window.h"

namespace vantrel {

void showGraphAtStartUp(GraphControl &graph)
{
    graph.setGraphMode(GraphMode::Zoom);
    graph.setCursorVisible(1, false);
    graph.setCursorVisible(2, false);
    // Setting an end switches the automatic flag off, so the flag is turned on last.
    graph.setAxisMinimum(GraphAxis::X, 0);
    graph.setAxisAutomatic(GraphAxis::X, true);
}

void restartGraphForRun(GraphControl &graph, PlotterState &plotter, const ScalesState &scales, double samplePeriodMs)
{
    plotter.plottedPeriodMs = samplePeriodMs;
    plotter.cursorsFollowMidRange = true;
    graph.clearData();
    graph.setCornerNote({});  // nothing left between the cursors to sum up
    resetXAxis(graph, scales);
}

void clearGraphForClearMemory(GraphControl &graph, PlotterState &plotter, const ScalesState &scales)
{
    // PLOT_SAMPLE clears this with the next plotted value.
    plotter.GRAPH_EMPTY = true;
    plotter.cursorsFollowMidRange = true;
    graph.clearData();
    graph.setCornerNote({});  // nothing left between the cursors to sum up
    resetXAxis(graph, scales);
}

}  // namespace vantrel
