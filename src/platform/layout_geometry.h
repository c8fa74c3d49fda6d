#pragma once
// Where every panel of the main window goes, in twips, for the maximized and the restored window.
// Pure arithmetic: the window converts the rectangles to pixels and moves its widgets.
#include "platform/layout_design.h"
#include "platform/twips.h"

#include <QRect>
#include <array>
#include <cstdint>
#include <optional>

namespace vantrel {

// The selectors in MODE_FRAME, fixed.
inline constexpr TwipRect kAmplitudeComboRect{120, 120, 2412, 324};
inline constexpr TwipRect kSampleComboRect{2760, 120, 2172, 324};
inline constexpr TwipRect kGraphModeComboRect{5160, 120, 1572, 324};
// Beside the selectors: steps the graph back one zoom.
inline constexpr TwipRect kZoomBackButtonRect{6852, 120, 1212, 324};

// The picture buttons in BUTTON_FRAME, left to right (also the tab order).
struct ButtonPlace {
    const char *name;
    TwipRect rect;
};
inline constexpr std::array<ButtonPlace, 10> kButtonPlaces{{
    {"CMD_SAVE", {120, 120, 492, 492}},
    {"CMD_PRINT", {600, 120, 492, 492}},
    {"CMD_PLAY", {1320, 120, 492, 492}},
    {"CMD_STOP", {1800, 120, 492, 492}},
    {"CMD_PAGEUP", {2520, 120, 612, 492}},
    {"CMD_PAGEDOWN", {3120, 120, 612, 492}},
    {"CMD_RESET", {3720, 120, 492, 492}},
    {"CMD_ZOOM", {4200, 120, 492, 492}},
    {"CMD_HELP", {4920, 120, 492, 492}},
    {"CMD_EXIT", {5400, 120, 492, 492}},
}};

// The layout's memory between resizes. The content size is recorded by the maximized layout only.
struct LayoutState {
    std::int32_t FULL_WIDTH = 0;
    std::int32_t FULL_HEIGHT = 0;
    std::int32_t CONTENT_WIDTH = 0;
    std::int32_t CONTENT_HEIGHT = 0;
    std::int32_t VIEW_WIDTH = 0;
    std::int32_t VIEW_HEIGHT = 0;
};

struct ScrollBarLayout {
    bool visible = false;
    bool enabled = false;
    TwipRect rect;  // only meaningful while visible
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

// Every rectangle relative to its container. Sizes that would come out negative in a tiny window are 0.
struct MaximizedLayout {
    TwipRect PIC_MAIN, BUTTON_FRAME, MODE_FRAME, PIC_NORMAL, PIC_SCROLL;
    TwipRect MAIN_FRAME, MEMORY_BAR, DATA_LOG_TXT;
    TwipRect VIRTUAL_FRAME, DIGIT_FRAME, KNOB_ANALOG;
    TwipRect SCOPE_FRAME, CURSOR_FRAME, PIC_GRAPH, GRAPH_CWGraph;
    // Both hidden; their values go back to 0, which puts PIC_SCROLL back at 0, 0.
    ScrollBarLayout VScroll, HScroll;
};

// The restored layout moves only the viewport and the bars; the rest keeps its maximized place,
// and the bars keep their values.
struct RestoredLayout {
    TwipRect PIC_NORMAL;
    ScrollBarLayout VScroll, HScroll;
};

// Lays out a client area of the given size; records FULL_* and CONTENT_*.
MaximizedLayout maximizedLayout(TwipSize client, LayoutState &state, const LayoutDesign &design = {});

// Lays out a smaller window around the recorded content size; records VIEW_*.
RestoredLayout restoredLayout(TwipSize client, LayoutState &state, const LayoutDesign &design = {});

enum class WindowShowState { Minimized, Maximized, Normal };

struct ResizeLayout {
    std::optional<MaximizedLayout> maximized;
    std::optional<RestoredLayout> restored;
};

// Form_Resize: nothing when minimized, the maximized layout when maximized, the restored layout when normal.
// A window restored before it was ever maximized has no content size yet: the content is then first laid
// out for maximizedClient (the client area the maximized window would have), so it is never of size 0.
ResizeLayout resizeLayout(WindowShowState show, TwipSize client, TwipSize maximizedClient, LayoutState &state,
                          const LayoutDesign &design = {});

// One scroll unit is 200 twips.
inline constexpr std::int32_t kScrollUnitTwips = 200;

// PIC_SCROLL's top (vertical bar) or left (horizontal bar) for a scroll bar value.
constexpr std::int32_t scrollOffset(std::int32_t value)
{
    return -kScrollUnitTwips * value;
}

// (content − view) / 200 rounded to the nearest integer, halves to the even one; never below 0.
std::int32_t scrollMaximum(std::int32_t content, std::int32_t view);

// Where an un-maximized window goes: 80 % of the screen's available area, its frame (title bar
// included) at the area's top-left, so that it fits whatever the window was before.
QRect restoredWindowGeometry(const QRect &availableArea);

}  // namespace vantrel
