#pragma once
// The mode selector: Zoom, Pan or Cursor, and what choosing one does to the graph and the read-outs.
#include "graph/cursor_readouts.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vantrel {

class GraphControl;
struct GraphModeState;
struct PlotterState;
struct Reading;

QStringList graphModeEntries();
QString graphModeTooltip(int index);

// What the window shows after a mode change.
struct GraphModeSelection {
    QString tooltip;                         // of the mode selector
    bool labelsEnabled = false;              // all twelve read-out labels; disabling keeps their texts
    std::optional<CursorReadouts> readouts;  // written on entering Cursor mode
};

// Nothing happens, and nothing is returned, when the index is the mode already in force or no entry.
std::optional<GraphModeSelection> chooseGraphMode(int index, GraphControl &graph, GraphModeState &mode,
                                                  const PlotterState &plotter, const Reading &reading);

}  // namespace vantrel
