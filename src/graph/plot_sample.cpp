#include "graph/plot_sample.h"

#include "graph/amplitude_scale.h"
#include "graph/cursor_statistics.h"
#include "graph/graph_control.h"
#include "graph/graph_mode_state.h"
#include "graph/plotter_state.h"
#include "graph/sample_window.h"
#include "graph/scales_state.h"
#include "graph/value_envelope.h"
#include "meter/reading.h"
#include "meter/run_state.h"

#include <array>
#include <cmath>

namespace vantrel {

namespace {

bool isTemperatureUnit(const QString &unit)
{
    return unit == kCelsiusUnit || unit == kFahrenheitUnit;
}

struct ToleranceStep {
    double below;
    double tolerance;
};

constexpr std::array<ToleranceStep, 6> kToleranceSteps{{
    {1e-9, 1e-14},
    {1e-6, 1e-11},
    {1e-3, 1e-8},
    {1, 1e-5},
    {1000, 0.01},
    {1e6, 10},
}};
constexpr double kToleranceFrom1e6 = 10000;

void restartGraph(GraphControl &graph, Reading &reading, RunState &run, PlotterState &plotter,
                  const ScalesState &scales, const GraphModeState &mode)
{
    // A temperature frame whose unit letter is unreadable keeps the previous function's unit; coming
    // from DC volts that would caption the chart "V". The plotter writes the Reading back here, so the
    // following frames keep "°C" too: this is the one place where the plot sets the meter's state.
    // A frame that did read its letter keeps it: a forced "°C" on a °F reading would be wrong, and
    // the next frame's "°F" would restart the chart and drop this first point.
    if (plotter.PLOTTED_FUNCTION == FuncIndex::DcVolts && reading.FUNC_INDEX == FuncIndex::Temperature
        && !isTemperatureUnit(reading.BASE_UNIT))
        reading.BASE_UNIT = kCelsiusUnit.toString();
    plotter.PLOTTED_FUNCTION = reading.FUNC_INDEX;
    plotter.PLOTTED_UNIT = reading.BASE_UNIT;
    graph.clearData();
    plotter.cursorsFollowMidRange = true;
    graph.setAxisCaption(GraphAxis::Y, reading.BASE_UNIT);
    graph.setAxisCaption(GraphAxis::X, QStringLiteral("Sample No."));
    setXMinimumToZero(graph, scales);
    run.MINMAX_RESET = true;
    if (scales.SAMPLE_WINDOW == 0)
        graph.setAxisAutomatic(GraphAxis::X, true);
    if (mode.GRAPH_MODE == GraphMode::Cursor)
        placeCursorsMidRange(graph);
}

void trackMinMax(RunState &run, PlotterState &plotter, double value)
{
    if (run.MINMAX_RESET) {
        plotter.GRAPH_MAX = plotter.GRAPH_MIN = value;
        run.MINMAX_RESET = false;
    } else if (value > plotter.GRAPH_MAX) {
        plotter.GRAPH_MAX = value;
    } else if (value < plotter.GRAPH_MIN) {
        plotter.GRAPH_MIN = value;
    }
}

}  // namespace

double plotTolerance(double value)
{
    const double magnitude = std::abs(value);
    for (const ToleranceStep &step : kToleranceSteps) {
        if (magnitude < step.below)
            return step.tolerance;
    }
    return kToleranceFrom1e6;
}

int displayStep(const Reading &reading)
{
    const double step = reading.PREFIX_FACTOR / reading.DP_DIVISOR;
    if (!(step > 0) || !std::isfinite(step))
        return kUnknownStep;
    return int(std::lround(std::log10(step)));
}

std::optional<CursorReadouts> PLOT_SAMPLE(GraphControl &graph, Reading &reading, RunState &run, PlotterState &plotter,
                                          ScalesState &scales, const GraphModeState &mode, qint64 stamp)
{
    if (!isMeasuredFunction(reading.FUNC_INDEX))
        return std::nullopt;

    // Noted before the caption below updates PLOTTED_UNIT: °C to °F keeps function 14 but is a new chart.
    const bool temperatureUnitChanged =
        reading.FUNC_INDEX == FuncIndex::Temperature && reading.BASE_UNIT != plotter.PLOTTED_UNIT;
    if (reading.BASE_UNIT != plotter.PLOTTED_UNIT && !reading.BASE_UNIT.isEmpty()) {
        plotter.PLOTTED_UNIT = reading.BASE_UNIT;
        graph.setAxisCaption(GraphAxis::Y, reading.BASE_UNIT);
    }
    if (reading.FUNC_INDEX != plotter.PLOTTED_FUNCTION || temperatureUnitChanged)
        restartGraph(graph, reading, run, plotter, scales, mode);

    keepSampleWindow(graph, scales.SAMPLE_WINDOW);

    const double value = reading.value();
    trackMinMax(run, plotter, value);
    const double tolerance = plotTolerance(value);
    const bool flat = plotter.GRAPH_MAX - plotter.GRAPH_MIN <= tolerance;
    SET_AMPLITUDE_SCALE(graph, scales, plotter, reading, tolerance, value, flat);

    plotter.GRAPH_EMPTY = false;
    if (reading.MSG_FLAG)
        graph.appendMessage(value);
    else
        graph.appendValue(value, displayStep(reading));
    if (stamp != kNoStamp)
        graph.stampNewestPoint(stamp);
    // The append may have refitted or scrolled the X axis; going back to AUTO must show the range
    // with the newest point on it, not the one from just before it.
    scales.SAVED_X_MIN = graph.axisMinimum(GraphAxis::X);
    scales.SAVED_X_MAX = graph.axisMaximum(GraphAxis::X);

    if (mode.GRAPH_MODE != GraphMode::Cursor)
        return std::nullopt;
    if (plotter.cursorsFollowMidRange) {
        placeCursorsMidRange(graph);
        if (graph.pointCount() >= kCursorsSettledPoints)
            plotter.cursorsFollowMidRange = false;
    }
    clampCursors(graph);
    showCursorStatistics(graph, plotter, reading, mode);
    return refreshReadouts(graph, plotter, reading, ReadoutForm::PerSample);
}

}  // namespace vantrel
