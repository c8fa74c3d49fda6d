#pragma once
// What a mouse drag on the graph does, in the order of the mode selector's entries.
#include <cstdint>

namespace vantrel {

enum class GraphMode : std::int16_t { Zoom, Pan, Cursor };

struct GraphModeState {
    GraphMode GRAPH_MODE = GraphMode::Zoom;
};

}  // namespace vantrel
