/*
 * Keeps a bounded stack of the views that zooms replaced. wheelZoom pushes the old view only once
 * it has a factor that changes the span, so a rejected turn leaves no entry. stepBackZoom pops the
 * newest entry and restores both axes from it.
 */
#include "graph/zoom_history.h"

#include "graph/graph_control.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

ZoomView currentView(const GraphControl &graph)
{
    return {{graph.axisMinimum(GraphAxis::X), graph.axisMaximum(GraphAxis::X)},
            {graph.axisMinimum(GraphAxis::Y), graph.axisMaximum(GraphAxis::Y)},
            graph.axisAutomatic(GraphAxis::X),
            graph.axisAutomatic(GraphAxis::Y)};
}

void noteZoom(ZoomHistory &history, const ZoomView &before)
{
    if (!history.views.empty() && history.views.back() == before)
        return;
    history.views.push_back(before);
    if (int(history.views.size()) > kZoomHistoryDepth)
        history.views.erase(history.views.begin());
}

void wheelZoom(GraphControl &graph, ZoomHistory &history, double pointerX, double notches)
{
    if (notches == 0 || !std::isfinite(notches) || !std::isfinite(pointerX))
        return;
    const ZoomView before = currentView(graph);
    const double span = before.x.maximum - before.x.minimum;
    // Written negated so that a NaN span is turned away too.
    if (!(span > 0))
        return;
    // One notch in on a span of 2.2 would give 1.76, so the factor becomes 2 / 2.2 and the span
    // stops at 2.
    double factor = std::pow(kWheelZoomFactor, notches);
    // At the narrowest span a turn inwards changes nothing and notes nothing.
    if (span * factor < kNarrowestWheelSpan)
        factor = std::min(1.0, kNarrowestWheelSpan / span);
    if (factor == 1.0)
        return;
    // The key under the pointer stays under it.
    const double x = std::clamp(pointerX, before.x.minimum, before.x.maximum);
    noteZoom(history, before);
    // With a view of 0 to 100, the pointer at 25 and factor 0.8, this sets 5 to 85, where 25 is
    // still a quarter across.
    graph.setAxisRange(GraphAxis::X, x - (x - before.x.minimum) * factor, x + (before.x.maximum - x) * factor);
    graph.redraw();
}

namespace {

void restoreAxis(GraphControl &graph, GraphAxis axis, const AxisRange &range, bool automatic)
{
    // An automatic axis ignores the saved range, since the fit works it out again.
    if (automatic) {
        graph.setAxisAutomatic(axis, true);
        graph.fitAxis(axis);
    } else {
        graph.setAxisRange(axis, range.minimum, range.maximum);
    }
}

}  // namespace

bool stepBackZoom(GraphControl &graph, ZoomHistory &history)
{
    if (history.views.empty())
        return false;
    const ZoomView view = history.views.back();
    history.views.pop_back();
    restoreAxis(graph, GraphAxis::X, view.x, view.xAutomatic);
    restoreAxis(graph, GraphAxis::Y, view.y, view.yAutomatic);
    graph.redraw();
    return true;
}

}  // namespace vantrel
