/*
 * Zeroes both scale settings, turns both axes automatic before fitting either, and returns index 0
 * with its tooltip for each selector; it requests no redraw itself.
 */
#include "graph/zoom_all.h"

#include "graph/graph_control.h"
#include "graph/scale_selectors.h"
#include "graph/scales_state.h"

namespace vantrel {

ScaleSelectorsShown ZOOM_ALL(GraphControl &graph, ScalesState &scales)
{
    scales.AMPLITUDE_RANGE = 0;
    graph.setAxisAutomatic(GraphAxis::Y, true);
    scales.SAMPLE_WINDOW = 0;
    graph.setAxisAutomatic(GraphAxis::X, true);
    graph.fitAxis(GraphAxis::X);
    graph.fitAxis(GraphAxis::Y);
    return {0, amplitudeTooltip(0), 0, sampleTooltip(0)};
}

}  // namespace vantrel
