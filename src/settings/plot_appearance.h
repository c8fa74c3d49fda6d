#pragma once
// The five drawing choices of the graph's plot, kept in one place: the graph and the menu marks mirror them.
#include "graph/graph_control.h"

#include <QAnyStringView>
#include <array>
#include <cstdint>

struct PlotAppearance {
    std::int16_t LINE_WIDTH = 0;        // 0..5
    std::int16_t LINE_STYLE_INDEX = 0;  // 0..4, position in LINE_STYLE_ITEMS
    std::int16_t POINT_STYLE_INDEX = 0; // 0..6, position in POINT_STYLE_ITEMS
    bool FILL_TO_BASE = false;
    bool GRID_LINES = true;

    // Puts every choice on the graph: width, line style, point style, fill, then grid on Y and X.
    void applyTo(GraphControl &graph) const;
};

// A choosable item of the "&Option" menu: its control name and caption.
struct AppearanceItem {
    const char *name;
    const char *caption;
};

struct LineStyleItem {
    const char *name;
    const char *caption;
    LineStyle style;
};

struct PointStyleItem {
    const char *name;
    const char *caption;
    PointStyle style;
};

inline constexpr const char *LINE_WIDTH_MENU_CAPTION = "Line &Width";
inline constexpr const char *LINE_STYLE_MENU_CAPTION = "Line &Style";
inline constexpr const char *POINT_STYLE_MENU_CAPTION = "&Point Style";

// The index of an item is its position in its submenu; the settings file stores that index.
inline constexpr std::array<AppearanceItem, 6> LINE_WIDTH_ITEMS{{
    {"WIDTH0", "0"},
    {"WIDTH1", "1"},
    {"WIDTH2", "2"},
    {"WIDTH3", "3"},
    {"WIDTH4", "4"},
    {"WIDTH5", "5"},
}};

inline constexpr std::array<LineStyleItem, 5> LINE_STYLE_ITEMS{{
    {"SOLID", "Solid", LineStyle::Solid},
    {"STEP", "Step", LineStyle::Step},
    {"DASH", "Dash", LineStyle::Dash},
    {"DOT", "Dot", LineStyle::Dot},
    {"DASH_DOT", "Dash Dot", LineStyle::DashDot},
}};

inline constexpr std::array<PointStyleItem, 7> POINT_STYLE_ITEMS{{
    {"NONE", "NONE", PointStyle::None},
    {"ESQUARE", "Empty Square", PointStyle::EmptySquare},
    {"SSQUARE", "Solid Square", PointStyle::SolidSquare},
    {"EDIAMOND", "Empty Diamond", PointStyle::EmptyDiamond},
    {"SDIAMOND", "Solid Diamond", PointStyle::SolidDiamond},
    {"ASTERISK", "Asterisk", PointStyle::Asterisk},
    {"CROSS", "Cross", PointStyle::Cross},
}};

inline constexpr AppearanceItem FILL_ITEM{"FILL", "&Fill to Base"};
inline constexpr AppearanceItem GRID_ITEM{"Grid", "&Grid Line"};

// Index <-> style; an index outside the table gives the first style (Solid, NONE).
LineStyle lineStyleOf(int index);
int lineStyleIndexOf(LineStyle style);
PointStyle pointStyleOf(int index);
int pointStyleIndexOf(PointStyle style);

// The click of the item with this control name (WIDTH0..CROSS, FILL, Grid): a group item sets its value,
// FILL and Grid toggle. False, and nothing changed, for a name that is none of them.
bool chooseAppearanceItem(PlotAppearance &appearance, QAnyStringView itemName);

// Whether the item with this control name carries the check mark: in each group exactly the item of the
// current value, FILL and Grid by their flags. False for an unknown name.
bool appearanceItemChecked(const PlotAppearance &appearance, QAnyStringView itemName);
