#pragma once
// The five drawing choices of the graph's plot, kept in one place: the graph and the menu marks mirror them.
#include "graph/graph_control.h"

#include <QAnyStringView>
#include <array>
#include <cstdint>

namespace vantrel {

struct PlotAppearance {
    std::int16_t LINE_WIDTH = 0;         // 0..5
    std::int16_t LINE_STYLE_INDEX = 0;   // 0..4, position in kLineStyleItems
    std::int16_t POINT_STYLE_INDEX = 0;  // 0..6, position in kPointStyleItems
    bool FILL_TO_BASE = false;
    bool GRID_LINES = true;

    // Puts every choice on the graph: width, line style, point style, fill, then grid on Y and X.
    void applyTo(GraphControl &graph) const;
};

// A choosable item of the "&Option" menu by its control name. The captions are the menu table's;
// it takes these names from here.
struct AppearanceItem {
    const char *name;
};

struct LineStyleItem {
    const char *name;
    LineStyle style;
};

struct PointStyleItem {
    const char *name;
    PointStyle style;
};

// The index of an item is its position in its submenu; the settings file stores that index.
inline constexpr std::array<AppearanceItem, 6> kLineWidthItems{{
    {"WIDTH0"},
    {"WIDTH1"},
    {"WIDTH2"},
    {"WIDTH3"},
    {"WIDTH4"},
    {"WIDTH5"},
}};

inline constexpr std::array<LineStyleItem, 5> kLineStyleItems{{
    {"SOLID", LineStyle::Solid},
    {"STEP", LineStyle::Step},
    {"DASH", LineStyle::Dash},
    {"DOT", LineStyle::Dot},
    {"DASH_DOT", LineStyle::DashDot},
}};

inline constexpr std::array<PointStyleItem, 7> kPointStyleItems{{
    {"NONE", PointStyle::None},
    {"ESQUARE", PointStyle::EmptySquare},
    {"SSQUARE", PointStyle::SolidSquare},
    {"EDIAMOND", PointStyle::EmptyDiamond},
    {"SDIAMOND", PointStyle::SolidDiamond},
    {"ASTERISK", PointStyle::Asterisk},
    {"CROSS", PointStyle::Cross},
}};

inline constexpr AppearanceItem kFillItem{"FILL"};
inline constexpr AppearanceItem kGridItem{"Grid"};

// Index <-> style; an index outside the table gives the first style (Solid, NONE).
LineStyle lineStyleOf(int index);
PointStyle pointStyleOf(int index);

// The click of the item with this control name (WIDTH0..CROSS, FILL, Grid): a group item sets its value,
// FILL and Grid toggle. False, and nothing changed, for a name that is none of them.
bool chooseAppearanceItem(PlotAppearance &appearance, QAnyStringView itemName);

// Whether the item with this control name carries the check mark: in each group exactly the item of the
// current value, FILL and Grid by their flags. False for an unknown name.
bool appearanceItemChecked(const PlotAppearance &appearance, QAnyStringView itemName);

}  // namespace vantrel
