/*
 * Turns cursor positions on the graph into read-out texts and keeps the cursors inside the X
 * range. A full refresh reads both cursors from the graph; a cursor move fills only the moved
 * cursor's own two texts and the differences, leaving the others unset so their labels stay. Both
 * paths share writeDifferences() and use plottedPeriodMs to turn sample numbers into seconds.
 */
#include "graph/cursor_readouts.h"

#include "datalog/sample_schedule.h"
#include "graph/cursor_statistics.h"
#include "graph/eng_format.h"
#include "graph/graph_control.h"
#include "graph/plotter_state.h"
#include "meter/reading.h"

#include <cmath>

namespace vantrel {

namespace {

QString wholeSeconds(double seconds)
{
    // Adding zero turns a rounded -0 into 0, so a cursor just left of 0 reads "0s", not "-0s".
    return QString::number(std::round(seconds) + 0.0, 'f', 0) + u's';
}

void writeDifferences(CursorReadouts &readouts, const GraphControl &graph, const PlotterState &plotter,
                      const Reading &reading, ReadoutForm form)
{
    double dx = graph.cursorX(1) - graph.cursorX(2);
    double dy = graph.cursorY(1) - graph.cursorY(2);
    // With cursor 1 at sample 3 and cursor 2 at 8, the signed form gives -5 samples and Magnitude
    // gives 5.
    if (form == ReadoutForm::Magnitude) {
        dx = std::abs(dx);
        dy = std::abs(dy);
    }
    readouts.y1ToY2 = amplitudeText(dy, reading.BASE_UNIT);
    readouts.x1ToX2 = spanText(dx, plotter.plottedPeriodMs);
}

}  // namespace

QString timeText(double x, double periodMs)
{
    // At 500 ms, sample 3 is at 1.5 s and reads "2s".
    return wholeSeconds(x * periodMs / 1000);
}

QString amplitudeText(double y, const QString &baseUnit)
{
    return ENG_FORMAT(y) + baseUnit;
}

std::optional<QString> spanText(double d, double periodMs)
{
    const std::optional<int> seconds = offeredPeriodSeconds(periodMs);
    // Without a factor the time difference label keeps its earlier text, while the amplitude
    // difference is still written.
    if (!seconds)
        return std::nullopt;
    return wholeSeconds(d * *seconds);
}

CursorReadouts refreshReadouts(const GraphControl &graph, const PlotterState &plotter, const Reading &reading,
                               ReadoutForm form)
{
    CursorReadouts readouts;
    readouts.x1 = timeText(graph.cursorX(1), plotter.plottedPeriodMs);
    readouts.y1 = amplitudeText(graph.cursorY(1), reading.BASE_UNIT);
    readouts.x2 = timeText(graph.cursorX(2), plotter.plottedPeriodMs);
    readouts.y2 = amplitudeText(graph.cursorY(2), reading.BASE_UNIT);
    writeDifferences(readouts, graph, plotter, reading, form);
    return readouts;
}

CursorReadouts readoutsAfterCursorMove(GraphControl &graph, PlotterState &plotter, const Reading &reading, int cursor,
                                       double x, double y)
{
    // PLOT_SAMPLE would otherwise move both cursors back to the middle at the next plotted value
    // in Cursor mode.
    plotter.cursorsFollowMidRange = false;
    CursorReadouts readouts;
    if (cursor == 1) {
        readouts.x1 = timeText(x, plotter.plottedPeriodMs);
        readouts.y1 = amplitudeText(y, reading.BASE_UNIT);
    } else if (cursor == 2) {
        readouts.x2 = timeText(x, plotter.plottedPeriodMs);
        readouts.y2 = amplitudeText(y, reading.BASE_UNIT);
    }
    // Reads both positions from the graph, not from x and y, so the graph must already hold the
    // move.
    writeDifferences(readouts, graph, plotter, reading, ReadoutForm::Magnitude);
    // Only a cursor shown in Cursor mode can be dragged.
    graph.setCornerNote(cursorStatisticsText(graph, plotter, reading));
    return readouts;
}

void clampCursors(GraphControl &graph)
{
    for (int cursor : {1, 2}) {
        const double minimum = graph.axisMinimum(GraphAxis::X);
        const double maximum = graph.axisMaximum(GraphAxis::X);
        const double x = graph.cursorX(cursor);
        if (x > maximum)
            graph.setCursorX(cursor, maximum);
        else if (x < minimum)
            graph.setCursorX(cursor, minimum);
    }
}

void placeCursorsMidRange(GraphControl &graph)
{
    graph.setCursorX(1, (graph.axisMinimum(GraphAxis::X) + graph.axisMaximum(GraphAxis::X)) / 2);
    // Read back rather than computed again: a snapping cursor 1 may settle on a point beside the
    // requested middle, and both cursors are to start together.
    graph.setCursorX(2, graph.cursorX(1));
}

}  // namespace vantrel
