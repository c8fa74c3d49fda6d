#pragma once
// The cursor read-out panel: six caption labels with fixed texts and six value labels with tooltips.
#include <array>

namespace vantrel {

struct ReadoutLabel {
    const char *captionLabel;
    const char *caption;
    const char *valueLabel;
    const char *valueTooltip;
};

inline constexpr std::array<ReadoutLabel, 6> kReadoutLabels{{
    {"X1_LBL", "X1", "X1_VAL_LBL", "Cursor 1 - Sample No."},
    {"Y1_LBL", "Y1", "Y1_VAL_LBL", "Cursor 1 - Amplitude"},
    {"X2_LBL", "X2", "X2_VAL_LBL", "Cursor 2 - Sample No."},
    {"Y2_LBL", "Y2", "Y2_VAL_LBL", "Cursor 2 - Amplitude"},
    {"X1_X2_LBL", "X1-X2", "X1_X2_VAL_LBL", "Time : Cursor 1 to Cursor 2"},
    {"Y1_Y2_LBL", "Y1-Y2", "Y1_Y2_VAL_LBL", "Amplitude : Cursor 1 to Cursor 2 "},
}};

}  // namespace vantrel
