#pragma once
// The mode selector: Zoom, Pan or Cursor, and what choosing one does to the graph and the read-outs.
#include "graph/cursor_readouts.h"
#include "graph/graph_mode_state.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vantrel {

class GraphControl;
struct PlotterState;
struct Reading;

QStringList graphModeEntries();
// The mode of the selector's entry `index`; none for an index that is no entry.
std::optional<GraphMode> graphModeAt(int index);
QString graphModeTooltip(GraphMode mode);

// What the window shows after a mode change.
struct GraphModeSelection {
    QString tooltip;                         // of the mode selector
    bool labelsEnabled = false;              // all twelve read-out labels; disabling keeps their texts
    std::optional<CursorReadouts> readouts;  // written on entering Cursor mode
};

// Nothing happens, and nothing is returned, when `chosen` is the mode already in force.
std::optional<GraphModeSelection> chooseGraphMode(GraphMode chosen, GraphControl &graph, GraphModeState &mode,
                                                  const PlotterState &plotter, const Reading &reading);

}  // namespace vantrel
