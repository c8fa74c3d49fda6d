#pragma once

namespace vantrel {

// One axis's visible range, as the scale rules compute it before handing it to the graph.

struct AxisRange {
    double minimum = 0;
    double maximum = 0;
    friend bool operator==(const AxisRange &, const AxisRange &) = default;
};

}  // namespace vantrel
