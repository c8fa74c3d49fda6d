#pragma once
// The two scale selectors' choices and the ranges kept for going back to automatic.
#include <cstdint>

namespace vantrel {

struct ScalesState {
    double AMPLITUDE_RANGE = 0;      // R, the manual Y full scale; 0 = automatic
    std::int16_t SAMPLE_WINDOW = 0;  // N, the number of samples shown; 0 = automatic
    // X range as it stood at the last plotted value.
    double SAVED_X_MIN = 0;
    double SAVED_X_MAX = 0;
    // The automatic Y range as of the last plotted value, kept also while a manual range is shown.
    double SAVED_Y_MIN = 0;
    double SAVED_Y_MAX = 0;
};

}  // namespace vantrel
