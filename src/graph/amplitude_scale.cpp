#include "graph/amplitude_scale.h"

#include "graph/graph_control.h"
#include "graph/plotter_state.h"
#include "graph/scale_selectors.h"
#include "graph/scales_state.h"
#include "meter/reading.h"

namespace vantrel {

namespace {

// Before anything is plotted, AUTO shows the meter's whole reach on a short stretch of samples.
constexpr double kEmptyGraphAmplitude = 40000000;
constexpr double kEmptyGraphSamples = 10;

bool readingIsSigned(const Reading &reading)
{
    return isSignedFunction(reading.FUNC_INDEX, reading.REL_ON);
}

}  // namespace

AxisRange manualAmplitudeRange(double range, bool isSigned)
{
    return {isSigned ? -range : 0, range};
}

AxisRange automaticAmplitudeRange(double graphMin, double graphMax, double tolerance, double value, bool flat,
                                  bool isSigned)
{
    if (!flat) {
        if (graphMin < 0)
            return {graphMin * 1.2, graphMax < 0 ? graphMax * 0.8 : graphMax * 1.2};
        return {graphMin * 0.8, graphMax * 1.2};
    }
    AxisRange band{value - 10 * tolerance, value + 10 * tolerance};
    // A quantity that cannot go negative keeps zero as its floor, but only a value at or above zero
    // may be moved onto it: a negative one (a frame may carry the minus sign on an AC range) would
    // get a maximum under that floor.
    if (!isSigned && band.minimum < 0 && value >= 0)
        band = {0, value + 20 * tolerance};
    return band;
}

void SET_AMPLITUDE_SCALE(GraphControl &graph, ScalesState &scales, const PlotterState &plotter, const Reading &reading,
                         double tolerance, double value, bool flat)
{
    const bool isSigned = readingIsSigned(reading);
    const AxisRange automatic =
        automaticAmplitudeRange(plotter.GRAPH_MIN, plotter.GRAPH_MAX, tolerance, value, flat, isSigned);
    const AxisRange shown =
        scales.AMPLITUDE_RANGE != 0 ? manualAmplitudeRange(scales.AMPLITUDE_RANGE, isSigned) : automatic;
    graph.setAxisRange(GraphAxis::Y, shown.minimum, shown.maximum);

    if (scales.AMPLITUDE_RANGE == 0) {
        scales.SAVED_Y_MIN = graph.axisMinimum(GraphAxis::Y);
        scales.SAVED_Y_MAX = graph.axisMaximum(GraphAxis::Y);
    } else {
        scales.SAVED_Y_MIN = automatic.minimum;
        scales.SAVED_Y_MAX = automatic.maximum;
    }
}

std::optional<QString> chooseAmplitudeScale(int index, GraphControl &graph, ScalesState &scales,
                                            const PlotterState &plotter, const Reading &reading)
{
    const std::optional<double> range = amplitudeRange(index);
    if (!range)
        return std::nullopt;
    scales.AMPLITUDE_RANGE = *range;
    const bool isSigned = readingIsSigned(reading);

    if (*range != 0) {
        const AxisRange y = manualAmplitudeRange(*range, isSigned);
        graph.setAxisRange(GraphAxis::Y, y.minimum, y.maximum);
    } else {
        if (plotter.GRAPH_EMPTY) {
            graph.setAxisRange(GraphAxis::Y, isSigned ? -kEmptyGraphAmplitude : 0, kEmptyGraphAmplitude);
            graph.setAxisRange(GraphAxis::X, 0, kEmptyGraphSamples);
        } else {
            graph.setAxisRange(GraphAxis::X, scales.SAVED_X_MIN, scales.SAVED_X_MAX);
            graph.setAxisRange(GraphAxis::Y, scales.SAVED_Y_MIN, scales.SAVED_Y_MAX);
        }
        // Writing the X range switched its automatic flag off; without a sample window the chart
        // must go on fitting all samples from the next one on.
        if (scales.SAMPLE_WINDOW == 0)
            graph.setAxisAutomatic(GraphAxis::X, true);
    }
    graph.redraw();
    return amplitudeTooltip(index);
}

}  // namespace vantrel
