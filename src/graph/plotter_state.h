#pragma once
// What the plotter remembers between samples: the running extremes, what is on the graph now,
// and the sampling period its points were logged at. MINMAX_RESET lives in RunState.
#include "meter/func_index.h"

#include <QString>

namespace vantrel {

inline constexpr int kCursorsSettledPoints = 10;

struct PlotterState {
    double GRAPH_MAX = 0;                          // largest value plotted since the last min/max reset
    double GRAPH_MIN = 0;                          // smallest value plotted since the last min/max reset
    bool GRAPH_EMPTY = true;                       // nothing appended since start-up or Clear memory
    FuncIndex PLOTTED_FUNCTION = FuncIndex::None;  // FUNC_INDEX of the values on the graph
    QString PLOTTED_UNIT;                          // unit text last written as the Y axis caption
    // The period of the run the plotted points come from. The period menu may change after Stop,
    // but the points on the graph still stand that far apart in time.
    double plottedPeriodMs = 1000;
    // Cursors placed at mid-range on an empty plot all land on its first point, on the Y axis. So after
    // a restart they go back to mid-range with every value, until the plot holds kCursorsSettledPoints
    // or the user drags one.
    bool cursorsFollowMidRange = false;
};

}  // namespace vantrel
