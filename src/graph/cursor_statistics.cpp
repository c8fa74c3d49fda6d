#include "graph/cursor_statistics.h"

#include "graph/cursor_readouts.h"
#include "graph/eng_format.h"
#include "graph/graph_control.h"
#include "graph/graph_mode_state.h"
#include "graph/plotter_state.h"
#include "meter/reading.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

int sampleAt(double x, int count)
{
    if (!std::isfinite(x))
        return 0;
    return int(std::clamp(std::round(x), 0.0, double(count - 1)));
}

QString countLine(const SpanSummary &s)
{
    QString line = QStringLiteral("Count: %1").arg(s.count);
    if (s.messages > 0)
        line += s.messages == 1 ? QStringLiteral(" (1 message)") : QStringLiteral(" (%1 messages)").arg(s.messages);
    return line;
}

// At the meter's own resolution; a point whose step is not known as the read-outs write it.
QString atStep(double value, int step, const QString &unit)
{
    return step == kUnknownStep ? amplitudeText(value, unit) : engFormatAtStep(value, step) + unit;
}

}  // namespace

QStringList spanFigureLines(const SpanSummary &s, const QString &unit)
{
    if (s.measured == 0)
        return {};
    // The mean of values in steps of 10^k is finer than k: one digit more says so without claiming the
    // precision of a double.
    const int finest = std::min(s.lowestStep, s.highestStep);
    return {QStringLiteral("Min: ") + atStep(s.lowest, s.lowestStep, unit),
            QStringLiteral("Max: ") + atStep(s.highest, s.highestStep, unit),
            QStringLiteral("Mean: ") + atStep(s.sum / s.measured, finest == kUnknownStep ? finest : finest - 1, unit)};
}

QStringList runFigureLines(const GraphControl &graph, const QString &unit)
{
    const int count = graph.pointCount();
    return count == 0 ? QStringList() : spanFigureLines(graph.spanSummary(0, count - 1), unit);
}

QString cursorStatisticsText(const GraphControl &graph, const PlotterState &plotter, const Reading &reading)
{
    const int count = graph.pointCount();
    if (count == 0)
        return {};
    const int a = sampleAt(graph.cursorX(1), count);
    const int b = sampleAt(graph.cursorX(2), count);
    const SpanSummary s = graph.spanSummary(std::min(a, b), std::max(a, b));

    QStringList lines{countLine(s)};
    const QString &unit = reading.BASE_UNIT;
    lines << spanFigureLines(s, unit);
    // From the first to the last measured sample, so a message at either end does not stand in for a value.
    const double seconds = (s.lastMeasured - s.firstMeasured) * plotter.plottedPeriodMs / 1000.0;
    if (s.count > 1 && s.lastMeasured > s.firstMeasured && seconds > 0) {
        lines << QStringLiteral("Rate: ") + amplitudeText((s.lastValue - s.firstValue) / seconds, unit)
                     + QStringLiteral("/s");
    }
    return lines.join(u'\n');
}

void showCursorStatistics(GraphControl &graph, const PlotterState &plotter, const Reading &reading,
                          const GraphModeState &mode)
{
    graph.setCornerNote(mode.GRAPH_MODE == GraphMode::Cursor ? cursorStatisticsText(graph, plotter, reading)
                                                             : QString());
}

}  // namespace vantrel
