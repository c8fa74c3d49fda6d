#pragma once

namespace vantrel {

// The graph's share of Start and of Clear memory: empty plot, X axis back to its start.
// Both callers set MINMAX_RESET themselves (RESET_MINMAX).

class GraphControl;
struct PlotterState;
struct ScalesState;

// At start-up: Zoom mode, both cursors hidden, the X axis from 0 and automatic.
void showGraphAtStartUp(GraphControl &graph);

// At Start: also records the run's sampling period, which the cursor read-outs turn samples into time with.
void restartGraphForRun(GraphControl &graph, PlotterState &plotter, const ScalesState &scales, double samplePeriodMs);

// At Clear memory: also marks the graph empty, so AUTO shows the empty-graph range again.
void clearGraphForClearMemory(GraphControl &graph, PlotterState &plotter, const ScalesState &scales);

}  // namespace vantrel
