#pragma once
// The design sizes of the main window's panels, in twips: the window lays them out, and the panel
// widgets take their size hints from them.
#include "platform/twips.h"

#include <cstdint>

namespace vantrel {

// Sizes the layout never changes.
struct LayoutDesign {
    std::int32_t overlap = 12;                 // neighbouring panels share this much of their edge
    std::int32_t buttonFrameHeight = 612;      // BUTTON_FRAME
    std::int32_t modeFrameHeight = 492;        // MODE_FRAME
    std::int32_t mainFrameWidth = 2292;        // MAIN_FRAME and DATA_LOG_TXT
    TwipRect memoryBar{360, 120, 1452, 1212};  // MEMORY_BAR in MAIN_FRAME
    std::int32_t memoryBarGap = 120;           // between MEMORY_BAR and DATA_LOG_TXT
    std::int32_t virtualFrameHeight = 1452;    // VIRTUAL_FRAME, DIGIT_FRAME, KNOB_ANALOG
    std::int32_t digitFrameWidth = 3132;       // DIGIT_FRAME
    std::int32_t knobWidth = 2532;             // KNOB_ANALOG
    std::int32_t cursorFrameHeight = 492;      // CURSOR_FRAME
    std::int32_t vScrollWidth = 252;           // VScroll
    std::int32_t hScrollHeight = 252;          // HScroll
};

}  // namespace vantrel
