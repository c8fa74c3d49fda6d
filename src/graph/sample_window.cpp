/*
 * Sets the X axis range from the sample selector's choice and restores it before plotting or on a
 * restart. SAMPLE_WINDOW in the scales state links these calls: chooseSampleWindow() stores it,
 * and 0 hands the axis to automatic fitting.
 */
#include "graph/sample_window.h"

#include "graph/cursor_readouts.h"
#include "graph/graph_control.h"
#include "graph/graph_mode_state.h"
#include "graph/scale_selectors.h"
#include "graph/scales_state.h"

#include <cmath>

namespace vantrel {

std::optional<QString> chooseSampleWindow(int index, GraphControl &graph, ScalesState &scales,
                                          const GraphModeState &mode)
{
    const std::optional<std::int16_t> window = sampleWindow(index);
    if (!window)
        return std::nullopt;
    scales.SAMPLE_WINDOW = *window;
    if (*window != 0) {
        // The window opens at the present left edge, rounded to a whole sample: a minimum of 12.4
        // with 50 samples shows 12 to 62.
        const double start = std::round(graph.axisMinimum(GraphAxis::X));
        graph.setAxisRange(GraphAxis::X, start, start + *window);
    } else {
        graph.setAxisAutomatic(GraphAxis::X, true);
        graph.fitAxis(GraphAxis::X);
    }
    if (mode.GRAPH_MODE == GraphMode::Cursor)
        clampCursors(graph);
    return sampleTooltip(index);
}

void keepSampleWindow(GraphControl &graph, std::int16_t window)
{
    if (window == 0 || graph.axisMaximum(GraphAxis::X) - graph.axisMinimum(GraphAxis::X) == window)
        return;
    // Fitting comes first because the maximum read next must be the fitted one, not what a zoom
    // left. With a window of 50, a maximum of 120 gives 70 to 120, while 30 would start below zero
    // and gives 0 to 50.
    graph.fitAxis(GraphAxis::X);
    const double maximum = graph.axisMaximum(GraphAxis::X);
    if (maximum - window < 0)
        graph.setAxisRange(GraphAxis::X, 0, window);
    else
        graph.setAxisRange(GraphAxis::X, std::round(maximum) - window, maximum);
}

void resetXAxis(GraphControl &graph, const ScalesState &scales)
{
    if (scales.SAMPLE_WINDOW != 0) {
        graph.setAxisRange(GraphAxis::X, 0, scales.SAMPLE_WINDOW);
    } else {
        setXMinimumToZero(graph, scales);
        graph.setAxisAutomatic(GraphAxis::X, true);
    }
}

void setXMinimumToZero(GraphControl &graph, const ScalesState &scales)
{
    constexpr double kSamplesWithoutWindow = 10;
    // A minimum of 0 alone fits only below a positive maximum; after a pan to -5 without a window,
    // the whole range becomes 0 to 10.
    if (graph.axisMaximum(GraphAxis::X) > 0)
        graph.setAxisMinimum(GraphAxis::X, 0);
    else
        graph.setAxisRange(GraphAxis::X, 0, scales.SAMPLE_WINDOW != 0 ? scales.SAMPLE_WINDOW : kSamplesWithoutWindow);
}

}  // namespace vantrel
