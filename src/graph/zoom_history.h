#pragma once
// The user's zooms, stepped back one at a time: each zoom (a box or the wheel) notes the view it
// left, and stepping back shows the last one noted again. Auto Zoom All and a new chart forget them.
#include "graph/axis_range.h"

#include <vector>

namespace vantrel {

class GraphControl;

struct ZoomView {
    AxisRange x;
    AxisRange y;
    bool xAutomatic = false;
    bool yAutomatic = false;
    friend bool operator==(const ZoomView &, const ZoomView &) = default;
};

// The views left by the zooms, oldest first; only the newest kZoomHistoryDepth are kept.
inline constexpr int kZoomHistoryDepth = 100;
struct ZoomHistory {
    std::vector<ZoomView> views;
};

// A turn of the wheel by one notch shows this much of the X span (a turn back: its inverse).
inline constexpr double kWheelZoomFactor = 0.8;
// The wheel zooms in no further than this many samples across.
inline constexpr double kNarrowestWheelSpan = 2;

ZoomView currentView(const GraphControl &graph);
void noteZoom(ZoomHistory &history, const ZoomView &before);

// Zooms the X axis about key `pointerX` by `notches` (positive: in), leaving the Y axis, and notes
// the view it left. The X axis's automatic flag goes off as with any range the user sets.
void wheelZoom(GraphControl &graph, ZoomHistory &history, double pointerX, double notches);

// Shows the view before the newest zoom again, an automatic axis automatic and fitted anew;
// false when there is none.
bool stepBackZoom(GraphControl &graph, ZoomHistory &history);

}  // namespace vantrel
