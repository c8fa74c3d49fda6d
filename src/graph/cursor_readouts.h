#pragma once
// The cursor read-outs: time and amplitude of each cursor and between the two, as the texts the
// window puts into its value labels, and keeping the cursors on the X range.
#include <QString>
#include <optional>

namespace vantrel {

class GraphControl;
struct PlotterState;
struct Reading;

// A label whose text is none is left as it is.
struct CursorReadouts {
    std::optional<QString> x1;
    std::optional<QString> y1;
    std::optional<QString> x2;
    std::optional<QString> y2;
    std::optional<QString> x1ToX2;
    std::optional<QString> y1ToY2;
};

// Magnitude: the distance between the cursors, as on entering Cursor mode and while dragging.
// PerSample: cursor 1 minus cursor 2, signed, as refreshed after every plotted value.
enum class ReadoutForm { Magnitude, PerSample };

// Sample number x as whole seconds since the first sample: "14s".
QString timeText(double x, double periodMs);
// ENG_FORMAT followed by the unit: "1.5mV".
QString amplitudeText(double y, const QString &baseUnit);
// d samples as whole seconds; none for a period the read-out has no factor for.
std::optional<QString> spanText(double d, double periodMs);

// All six read-outs from both cursors' positions on the graph.
CursorReadouts refreshReadouts(const GraphControl &graph, const PlotterState &plotter, const Reading &reading,
                               ReadoutForm form);

// After a cursor moved: the moved cursor's own read-outs from where it now is, the two
// differences from both cursors' positions, and the statistics between them in the plot's corner.
// A cursor the user has placed stays where it is put.
CursorReadouts readoutsAfterCursorMove(GraphControl &graph, PlotterState &plotter, const Reading &reading, int cursor,
                                       double x, double y);

// Puts each cursor that lies outside the X range onto the nearer end of it.
void clampCursors(GraphControl &graph);
// Cursor 1 to the middle of the X range, cursor 2 onto where cursor 1 came to rest.
void placeCursorsMidRange(GraphControl &graph);

}  // namespace vantrel
