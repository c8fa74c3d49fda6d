/*
 * Maps between the names of menu items, the indexes kept in PlotAppearance and the styles the
 * graph draws with. A click goes through chooseAppearanceItem(), which changes only the stored
 * choice; applyTo() then has to be called to put it on the graph, and appearanceItemChecked() to
 * learn the marks. Indexes outside their table are accepted and read as 0 for drawing and marking
 * alike.
 */
#include "settings/plot_appearance.h"

#include <QString>

namespace vantrel {

namespace {

template <typename Items> int indexOfName(const Items &items, QAnyStringView name)
{
    for (int i = 0; i < int(items.size()); ++i) {
        if (name == QLatin1StringView(items[i].name))
            return i;
    }
    return -1;
}

template <typename Items> bool inTable(const Items &items, int index)
{
    return index >= 0 && index < int(items.size());
}

}  // namespace

void PlotAppearance::applyTo(GraphControl &graph) const
{
    // A width is its own index, so the number goes to the graph directly after the range check: 5
    // passes, 6 becomes 0.
    graph.setLineWidth(inTable(kLineWidthItems, LINE_WIDTH) ? LINE_WIDTH : 0);
    graph.setLineStyle(lineStyleOf(LINE_STYLE_INDEX));
    graph.setPointStyle(pointStyleOf(POINT_STYLE_INDEX));
    graph.setFillToBase(FILL_TO_BASE);
    // The two axes share one grid setting; Y goes first as the menu command does it.
    graph.setAxisGridLines(GraphAxis::Y, GRID_LINES);
    graph.setAxisGridLines(GraphAxis::X, GRID_LINES);
}

LineStyle lineStyleOf(int index)
{
    // The check must come first, as operator[] of std::array does not test its index.
    return inTable(kLineStyleItems, index) ? kLineStyleItems[index].style : LineStyle::Solid;
}

PointStyle pointStyleOf(int index)
{
    return inTable(kPointStyleItems, index) ? kPointStyleItems[index].style : PointStyle::None;
}

bool chooseAppearanceItem(PlotAppearance &appearance, QAnyStringView itemName)
{
    // The tables are searched in turn and the first match takes the click, so a name must be
    // unique across all groups. "DASH" is not a width, is found at 2 among the line styles, and 2
    // is stored.
    if (int i = indexOfName(kLineWidthItems, itemName); i >= 0) {
        appearance.LINE_WIDTH = std::int16_t(i);
        return true;
    }
    if (int i = indexOfName(kLineStyleItems, itemName); i >= 0) {
        appearance.LINE_STYLE_INDEX = std::int16_t(i);
        return true;
    }
    if (int i = indexOfName(kPointStyleItems, itemName); i >= 0) {
        appearance.POINT_STYLE_INDEX = std::int16_t(i);
        return true;
    }
    if (itemName == QLatin1StringView(kFillItem.name)) {
        appearance.FILL_TO_BASE = !appearance.FILL_TO_BASE;
        return true;
    }
    if (itemName == QLatin1StringView(kGridItem.name)) {
        appearance.GRID_LINES = !appearance.GRID_LINES;
        return true;
    }
    return false;
}

bool appearanceItemChecked(const PlotAppearance &appearance, QAnyStringView itemName)
{
    // A value outside its table shows as the item the graph actually draws with (index 0), so a group
    // never ends up without a mark.
    auto markedIndex = [](const auto &items, int value) { return inTable(items, value) ? value : 0; };
    // The searching order is that of chooseAppearanceItem(), so a name means the same item in
    // both.
    if (int i = indexOfName(kLineWidthItems, itemName); i >= 0)
        return i == markedIndex(kLineWidthItems, appearance.LINE_WIDTH);
    if (int i = indexOfName(kLineStyleItems, itemName); i >= 0)
        return i == markedIndex(kLineStyleItems, appearance.LINE_STYLE_INDEX);
    if (int i = indexOfName(kPointStyleItems, itemName); i >= 0)
        return i == markedIndex(kPointStyleItems, appearance.POINT_STYLE_INDEX);
    if (itemName == QLatin1StringView(kFillItem.name))
        return appearance.FILL_TO_BASE;
    if (itemName == QLatin1StringView(kGridItem.name))
        return appearance.GRID_LINES;
    return false;
}

}  // namespace vantrel
