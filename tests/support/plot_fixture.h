/*
 * Holds the state a plotting test needs in one object and passes all of it to PLOT_SAMPLE. The
 * members outlive each call, so successive plot() calls build on the same graph and state. A test
 * that needs a plot under way calls alreadyPlotting() before plot().
 */
#pragma once
// Everything PLOT_SAMPLE and the selectors read and write, around one fake graph.
#include "fake_graph.h"
#include "graph/graph_mode_state.h"
#include "graph/plot_sample.h"
#include "graph/plotter_state.h"
#include "graph/scales_state.h"
#include "meter/reading.h"
#include "meter/run_state.h"

#include <cmath>

namespace vantrel {

struct PlotFixture {
    FakeGraph graph;
    Reading reading;
    RunState run;
    PlotterState plotter;
    ScalesState scales;
    GraphModeState mode;

    // Splits the value into magnitude and sign: -2.5 gives COUNT_VALUE 2.5 with POSITIVE false,
    // and 0 counts as positive. Divisor and factor are both 1, so no scaling is asked for.
    void setReading(FuncIndex function, double value, const QString &unit)
    {
        reading.FUNC_INDEX = function;
        reading.BASE_UNIT = unit;
        reading.COUNT_VALUE = std::abs(value);
        reading.DP_DIVISOR = 1;
        reading.PREFIX_FACTOR = 1.0;
        reading.POSITIVE = value >= 0;
    }
    std::optional<CursorReadouts> plot(FuncIndex function, double value, const QString &unit)
    {
        setReading(function, value, unit);
        return PLOT_SAMPLE(graph, reading, run, plotter, scales, mode);
    }
    // As if `count` samples of `function` had been plotted already.
    void alreadyPlotting(FuncIndex function, const QString &unit, int count = 0)
    {
        plotter.PLOTTED_FUNCTION = function;
        plotter.PLOTTED_UNIT = unit;
        graph.y.caption = unit;
        graph.x.automatic = false;
        graph.appendValues(count);
        plotter.GRAPH_EMPTY = count == 0;
        // A smaller count leaves the flag as it was.
        if (count >= kCursorsSettledPoints)
            plotter.cursorsFollowMidRange = false;
    }
};

}  // namespace vantrel
