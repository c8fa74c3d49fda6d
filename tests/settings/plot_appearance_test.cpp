#include "settings/plot_appearance.h"

#include <QStringList>
#include <QTest>

using namespace vantrel;

namespace {

// Keeps the drawing state the appearance sets and the order of the grid calls.
class RecordingGraph final : public GraphControl {
public:
    // The start values differ from what the default appearance sets, so in the defaults row a
    // setter that applyTo left out would show.
    int width = -1;
    LineStyle line = LineStyle::Step;
    PointStyle point = PointStyle::Cross;
    bool fill = true;
    bool gridX = false;
    bool gridY = false;
    // One entry for each grid call, so a repeated call shows as well as a wrong order.
    QStringList gridCalls;

    // The empty overrides here and below only satisfy the interface: setters drop their arguments
    // and getters give fixed values, so calls to them leave no trace in the test.
    void appendValue(double, int) override {}
    void appendMessage(double) override {}
    SpanSummary spanSummary(int, int) const override { return {}; }
    QString cornerNote() const override { return {}; }
    void setCornerNote(const QString &) override {}
    LimitLines limitLines() const override { return {}; }
    void setLimitLines(const LimitLines &) override {}
    void clearData() override {}
    int pointCount() const override { return 0; }
    void stampNewestPoint(qint64) override {}
    double axisMinimum(GraphAxis) const override { return 0; }
    double axisMaximum(GraphAxis) const override { return 0; }
    void setAxisMinimum(GraphAxis, double) override {}
    void setAxisMaximum(GraphAxis, double) override {}
    void setAxisRange(GraphAxis, double, double) override {}
    bool axisAutomatic(GraphAxis) const override { return false; }
    void setAxisAutomatic(GraphAxis, bool) override {}
    void fitAxis(GraphAxis) override {}
    QString axisCaption(GraphAxis) const override { return {}; }
    void setAxisCaption(GraphAxis, const QString &) override {}
    QString axisLabelFormat(GraphAxis) const override { return {}; }
    void setAxisLabelFormat(GraphAxis, const QString &) override {}
    // Whatever is not X counts as Y, here and in the setter.
    bool axisGridLines(GraphAxis axis) const override { return axis == GraphAxis::X ? gridX : gridY; }
    void setAxisGridLines(GraphAxis axis, bool on) override
    {
        (axis == GraphAxis::X ? gridX : gridY) = on;
        gridCalls << (axis == GraphAxis::X ? "X" : "Y");
    }
    int lineWidth() const override { return width; }
    void setLineWidth(int w) override { width = w; }
    LineStyle lineStyle() const override { return line; }
    void setLineStyle(LineStyle s) override { line = s; }
    PointStyle pointStyle() const override { return point; }
    void setPointStyle(PointStyle s) override { point = s; }
    bool fillToBase() const override { return fill; }
    void setFillToBase(bool on) override { fill = on; }
    GraphColours colours() const override { return {}; }
    void setColours(const GraphColours &) override {}
    GraphMode graphMode() const override { return GraphMode::Zoom; }
    void setGraphMode(GraphMode) override {}
    double cursorX(int) const override { return 0; }
    double cursorY(int) const override { return 0; }
    void setCursorX(int, double) override {}
    bool cursorVisible(int) const override { return false; }
    void setCursorVisible(int, bool) override {}
    void setCursorSnap(int, bool) override {}
    void redraw() override {}
};

// Takes plain ints so that rows can pass values outside the tables without casts. The narrowing to
// 16 bits loses nothing for the small numbers used here.
PlotAppearance appearance(int width, int line, int point, bool fill, bool grid)
{
    PlotAppearance a;
    a.LINE_WIDTH = std::int16_t(width);
    a.LINE_STYLE_INDEX = std::int16_t(line);
    a.POINT_STYLE_INDEX = std::int16_t(point);
    a.FILL_TO_BASE = fill;
    a.GRID_LINES = grid;
    return a;
}

// Returns all marked names in table order rather than the first one found, so a group with no mark
// or with two fails the comparison.
template <typename Items> QStringList checkedNames(const PlotAppearance &a, const Items &items)
{
    QStringList names;
    for (const auto &item : items) {
        if (appearanceItemChecked(a, item.name))
            names << item.name;
    }
    return names;
}

}  // namespace

// Makes the types known to Qt's meta-type system for the test data columns that carry them. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PlotAppearance)
Q_DECLARE_METATYPE(LineStyle)
Q_DECLARE_METATYPE(PointStyle)

class PlotAppearanceTest : public QObject {
    Q_OBJECT
private slots:
    void appliesEveryChoiceToTheGraph_data()
    {
        QTest::addColumn<PlotAppearance>("a");
        QTest::addColumn<int>("width");
        QTest::addColumn<LineStyle>("line");
        QTest::addColumn<PointStyle>("point");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("grid");
        QTest::newRow("defaults") << PlotAppearance{} << 0 << LineStyle::Solid << PointStyle::None << false << true;
        // The highest valid number of each table: width 5, line style 4, point style 6.
        QTest::newRow("last items") << appearance(5, 4, 6, true, false) << 5 << LineStyle::DashDot << PointStyle::Cross
                                    << true << false;
        QTest::newRow("dash, asterisk") << appearance(2, 2, 5, false, true) << 2 << LineStyle::Dash
                                        << PointStyle::Asterisk << false << true;
        QTest::newRow("step, empty diamond")
            << appearance(1, 1, 3, true, true) << 1 << LineStyle::Step << PointStyle::EmptyDiamond << true << true;
        // Each number is one past its last item. The result is the first item, not the nearest:
        // width 6 draws as 0, not as 5.
        QTest::newRow("out of range draws the first items")
            << appearance(6, 5, 7, false, false) << 0 << LineStyle::Solid << PointStyle::None << false << false;
        QTest::newRow("negative") << appearance(-1, -1, -1, false, true) << 0 << LineStyle::Solid << PointStyle::None
                                  << false << true;
    }
    void appliesEveryChoiceToTheGraph()
    {
        QFETCH(PlotAppearance, a);
        QFETCH(int, width);
        QFETCH(LineStyle, line);
        QFETCH(PointStyle, point);
        QFETCH(bool, fill);
        QFETCH(bool, grid);
        RecordingGraph graph;
        // Both axes start opposite to the expected value, so neither can pass without being set.
        graph.gridX = graph.gridY = !grid;
        a.applyTo(graph);
        QCOMPARE(graph.width, width);
        QCOMPARE(graph.line, line);
        QCOMPARE(graph.point, point);
        QCOMPARE(graph.fill, fill);
        QCOMPARE(graph.gridY, grid);
        QCOMPARE(graph.gridX, grid);
        // Y is set before X, and each exactly once.
        QCOMPARE(graph.gridCalls, QStringList({"Y", "X"}));
    }

    void styleIndexesFollowTheMenuOrder()
    {
        // These indexes are what DEFAULT.CFG holds; reordering them would change old files' meaning.
        const LineStyle lines[] = {LineStyle::Solid, LineStyle::Step, LineStyle::Dash, LineStyle::Dot,
                                   LineStyle::DashDot};
        const PointStyle points[] = {PointStyle::None,         PointStyle::EmptySquare,  PointStyle::SolidSquare,
                                     PointStyle::EmptyDiamond, PointStyle::SolidDiamond, PointStyle::Asterisk,
                                     PointStyle::Cross};
        // The counts 5 and 7 are the lengths of the arrays above. A style added at the end needs
        // its array entry and a higher count, or it goes unchecked.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(lineStyleOf(i), lines[i]);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(pointStyleOf(i), points[i]);
    }

    void clicksMoveTheCheckMarks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("checked");
        // Without clicks the marks are those of the default appearance. Expected names stand in
        // the order the test collects them, which is width, line, point, fill, grid, whatever the
        // order of the clicks.
        QTest::newRow("start") << QStringList{} << QStringList{"WIDTH0", "SOLID", "NONE", "Grid"};
        QTest::newRow("dash and asterisk")
            << QStringList{"DASH", "ASTERISK"} << QStringList{"WIDTH0", "DASH", "ASTERISK", "Grid"};
        // Width items exclude each other and do not toggle: a second click on the marked one
        // leaves it marked.
        QTest::newRow("width 2 twice") << QStringList{"WIDTH2", "WIDTH2"}
                                       << QStringList{"WIDTH2", "SOLID", "NONE", "Grid"};
        // Fill and grid do toggle, each on its own. Fill starts off and grid on, so one click adds
        // the first and removes the second.
        QTest::newRow("fill once") << QStringList{"FILL"} << QStringList{"WIDTH0", "SOLID", "NONE", "FILL", "Grid"};
        QTest::newRow("fill twice") << QStringList{"FILL", "FILL"} << QStringList{"WIDTH0", "SOLID", "NONE", "Grid"};
        QTest::newRow("grid once") << QStringList{"Grid"} << QStringList{"WIDTH0", "SOLID", "NONE"};
        QTest::newRow("grid twice") << QStringList{"Grid", "Grid"} << QStringList{"WIDTH0", "SOLID", "NONE", "Grid"};
        // CROSS and SSQUARE belong to the same group, so the later click takes the mark from the
        // earlier one.
        QTest::newRow("last items") << QStringList{"WIDTH5", "DASH_DOT", "CROSS", "SSQUARE"}
                                    << QStringList{"WIDTH5", "DASH_DOT", "SSQUARE", "Grid"};
        // One past the last width, a name in the wrong case, an empty name, and a name made like a
        // field's rather than an item's.
        QTest::newRow("unknown names change nothing")
            << QStringList{"WIDTH6", "solid", "", "FILL_TO_BASE"} << QStringList{"WIDTH0", "SOLID", "NONE", "Grid"};
    }
    void clicksMoveTheCheckMarks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, checked);
        PlotAppearance a;
        for (const QString &name : clicks) {
            // True for the four names that no item has, hence the negation below:
            // chooseAppearanceItem must return false for these and true for the others. An unknown
            // name added to the rows has to be added here too.
            const bool known = name == "WIDTH6" || name == "solid" || name.isEmpty() || name == "FILL_TO_BASE";
            QCOMPARE(chooseAppearanceItem(a, name), !known);
        }
        QStringList marks =
            checkedNames(a, kLineWidthItems) + checkedNames(a, kLineStyleItems) + checkedNames(a, kPointStyleItems);
        // Fill and grid are single items, not tables, so they are asked one by one and come last.
        for (const AppearanceItem &toggle : {kFillItem, kGridItem}) {
            if (appearanceItemChecked(a, toggle.name))
                marks << toggle.name;
        }
        QCOMPARE(marks, checked);
    }

    void aValueOutsideItsTableStillMarksOneItem()
    {
        // Two numbers above their tables and one below. Each group must still mark its first item,
        // the one applyTo draws in such a case.
        const PlotAppearance a = appearance(9, -3, 12, false, false);
        QCOMPARE(checkedNames(a, kLineWidthItems), QStringList{"WIDTH0"});
        QCOMPARE(checkedNames(a, kLineStyleItems), QStringList{"SOLID"});
        QCOMPARE(checkedNames(a, kPointStyleItems), QStringList{"NONE"});
    }
};

QTEST_GUILESS_MAIN(PlotAppearanceTest)
#include "plot_appearance_test.moc"
