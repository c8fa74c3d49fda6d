#include "graph/graph_mode.h"

#include "graph/cursor_statistics.h"
#include "graph/graph_control.h"
#include "graph/graph_mode_state.h"

#include <array>

namespace vantrel {

namespace {

struct GraphModeEntry {
    const char *text;
    const char *tooltip;
    InteractionMode interaction;
};

constexpr std::array<GraphModeEntry, 3> kGraphModeEntries{{
    {"Zoom", "Drag a box over the area to zoom in", InteractionMode::Zoom},
    {"Pan", "Pressing the mouse button and drag along the graph will pan the whole screen to any direction you want",
     InteractionMode::Pan},
    {"Cursor", "Cursors can help you to measure the amplitude and relative time between two samples on the graph",
     InteractionMode::Cursor},
}};

bool isEntry(int index)
{
    return index >= 0 && index < int(kGraphModeEntries.size());
}

}  // namespace

QStringList graphModeEntries()
{
    QStringList texts;
    for (const GraphModeEntry &entry : kGraphModeEntries)
        texts << QString::fromUtf8(entry.text);
    return texts;
}

QString graphModeTooltip(int index)
{
    return isEntry(index) ? QString::fromUtf8(kGraphModeEntries[index].tooltip) : QString();
}

std::optional<GraphModeSelection> chooseGraphMode(int index, GraphControl &graph, GraphModeState &mode,
                                                  const PlotterState &plotter, const Reading &reading)
{
    if (!isEntry(index) || index == mode.GRAPH_MODE)
        return std::nullopt;
    mode.GRAPH_MODE = std::int16_t(index);
    GraphModeSelection selection;
    selection.tooltip = graphModeTooltip(index);
    graph.setInteractionMode(kGraphModeEntries[index].interaction);

    const bool cursorMode = index == GRAPH_MODE_CURSOR;
    if (cursorMode) {
        for (int cursor : {1, 2}) {
            graph.setCursorSnap(cursor, true);
            graph.setCursorVisible(cursor, true);
        }
        placeCursorsMidRange(graph);
        selection.readouts = refreshReadouts(graph, plotter, reading, ReadoutForm::Magnitude);
    } else {
        for (int cursor : {1, 2})
            graph.setCursorVisible(cursor, false);
    }
    showCursorStatistics(graph, plotter, reading, mode);
    selection.labelsEnabled = cursorMode;
    return selection;
}

}  // namespace vantrel
