#pragma once
// "Auto Zoom All": both selectors back to automatic and both axes fitted to all data.
#include <QString>

namespace vantrel {

class GraphControl;
struct ScalesState;

// What the two selectors show afterwards; the window sets them without running their click handlers.
struct ScaleSelectorsShown {
    int amplitudeIndex = 0;
    QString amplitudeTooltip;
    int sampleIndex = 0;
    QString sampleTooltip;
};

// The cursor read-outs are not refreshed.
ScaleSelectorsShown ZOOM_ALL(GraphControl &graph, ScalesState &scales);

}  // namespace vantrel
