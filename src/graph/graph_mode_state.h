#pragma once
// What a mouse drag on the graph does: the index of the mode selector.
#include <cstdint>

namespace vantrel {

struct GraphModeState {
    std::int16_t GRAPH_MODE = 0;  // 0 Zoom, 1 Pan, 2 Cursor
};

constexpr std::int16_t GRAPH_MODE_ZOOM = 0;
constexpr std::int16_t GRAPH_MODE_PAN = 1;
constexpr std::int16_t GRAPH_MODE_CURSOR = 2;

}  // namespace vantrel
