#pragma once
// The figures of the samples between the two cursors, shown in the plot's top-left corner in
// Cursor mode: count, minimum, maximum, mean and mean rate of change, messages counted apart.
#include <QString>
#include <QStringList>

namespace vantrel {

class GraphControl;
struct GraphModeState;
struct PlotterState;
struct Reading;
struct SpanSummary;

// The lines of the note for the samples from one cursor to the other, both included; "" for an
// empty plot. Min and Max are written at the meter's resolution of the sample that holds them, the mean
// one digit finer than the finer of the two, the rate as the read-outs write an amplitude; each with
// the base unit.
QString cursorStatisticsText(const GraphControl &graph, const PlotterState &plotter, const Reading &reading);

// "Min: …", "Max: …" and "Mean: …" of the measured points of `s`, as the note writes them; none when no
// point is measured.
QStringList spanFigureLines(const SpanSummary &s, const QString &unit);

// The same figures of every point on the graph: the run's since Start, or since its function last
// changed (the graph starts again then, and a mean across two functions would mean nothing).
QStringList runFigureLines(const GraphControl &graph, const QString &unit);

// Cursor mode shows the note, every other mode takes it away.
void showCursorStatistics(GraphControl &graph, const PlotterState &plotter, const Reading &reading,
                          const GraphModeState &mode);

}  // namespace vantrel
