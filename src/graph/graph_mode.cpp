/*
 * Supplies the mode selector's texts and tooltips and carries out a mode change. chooseGraphMode()
 * records the mode, passes it to the graph, shows or hides the cursors, and hands back what the
 * window has to display.
 */
#include "graph/graph_mode.h"

#include "graph/cursor_statistics.h"
#include "graph/graph_control.h"
#include "graph/graph_mode_state.h"

#include <array>

namespace vantrel {

namespace {

// In the order of GraphMode.
struct GraphModeEntry {
    const char *text;
    const char *tooltip;
};

// The array position is the enum value, so reordering either one alone would mismatch texts and
// modes.
constexpr std::array<GraphModeEntry, 3> kGraphModeEntries{{
    {"Zoom", "Drag a box over the area to zoom in"},
    {"Pan", "Pressing the mouse button and drag along the graph will pan the whole screen to any direction you want"},
    {"Cursor", "Cursors can help you to measure the amplitude and relative time between two samples on the graph"},
}};

const GraphModeEntry &entryOf(GraphMode mode)
{
    return kGraphModeEntries[std::size_t(mode)];
}

}  // namespace

QStringList graphModeEntries()
{
    QStringList texts;
    for (const GraphModeEntry &entry : kGraphModeEntries)
        texts << QString::fromUtf8(entry.text);
    return texts;
}

std::optional<GraphMode> graphModeAt(int index)
{
    if (index < 0 || index >= int(kGraphModeEntries.size()))
        return std::nullopt;
    return GraphMode(index);
}

QString graphModeTooltip(GraphMode mode)
{
    return QString::fromUtf8(entryOf(mode).tooltip);
}

std::optional<GraphModeSelection> chooseGraphMode(GraphMode chosen, GraphControl &graph, GraphModeState &mode,
                                                  const PlotterState &plotter, const Reading &reading)
{
    // Choosing Cursor again must not pull cursors the user has placed back to the middle.
    if (chosen == mode.GRAPH_MODE)
        return std::nullopt;
    mode.GRAPH_MODE = chosen;
    GraphModeSelection selection;
    selection.tooltip = graphModeTooltip(chosen);
    graph.setGraphMode(chosen);

    const bool cursorMode = chosen == GraphMode::Cursor;
    if (cursorMode) {
        for (int cursor : {1, 2}) {
            graph.setCursorSnap(cursor, true);
            graph.setCursorVisible(cursor, true);
        }
        // Snapping is already on, so the placement can settle on a point; the read-outs come after
        // it because they take the positions from the graph.
        placeCursorsMidRange(graph);
        selection.readouts = refreshReadouts(graph, plotter, reading, ReadoutForm::Magnitude);
    } else {
        for (int cursor : {1, 2})
            graph.setCursorVisible(cursor, false);
    }
    // Looks at GRAPH_MODE, so the new mode must be stored by now; leaving Cursor mode empties the
    // note.
    showCursorStatistics(graph, plotter, reading, mode);
    selection.labelsEnabled = cursorMode;
    return selection;
}

}  // namespace vantrel
