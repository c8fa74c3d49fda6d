#pragma once
// The X range of the graph: all samples, or a window of the last N samples.
#include <QString>
#include <cstdint>
#include <optional>

namespace vantrel {

class GraphControl;
struct GraphModeState;
struct ScalesState;

// The sample selector's choice: sets SAMPLE_WINDOW and the X axis, and keeps the cursors on it.
// Returns the selector's new tooltip, or nothing (and changes nothing) for an index that is no entry.
std::optional<QString> chooseSampleWindow(int index, GraphControl &graph, ScalesState &scales,
                                          const GraphModeState &mode);

// Before each plotted value: a window whose span a zoom or pan has changed is put back onto the
// newest N samples. A window that still spans N is left for the graph to scroll.
void keepSampleWindow(GraphControl &graph, std::int16_t window);

// The X axis as Start and Clear memory leave it: 0 to N, or from 0 fitting all samples.
void resetXAxis(GraphControl &graph, const ScalesState &scales);

// Moves the X minimum to 0. Should the maximum lie at or below 0 (after a pan), the range becomes
// 0 to N, or 0 to 10 without a window, rather than a maximum under the minimum.
void setXMinimumToZero(GraphControl &graph, const ScalesState &scales);

}  // namespace vantrel
