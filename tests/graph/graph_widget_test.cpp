/*
 * Runs the real graph widget and checks it in three ways: by its own getters, by the QCustomPlot
 * objects inside it, and by the pixels of its pictures. Tests that need pixel positions, mouse
 * events or screen output go through ShownGraph, which shows the widget and redraws it once so
 * that coordinates can be converted; others make do with a bare GraphWidget. Points get their keys
 * from the order of appending, starting at 0. A queued redraw comes later, so a test that reads
 * drawn data or tick labels asks for an immediate replot first.
 */
#include "graph/widgets/graph_image.h"
#include "graph/widgets/graph_widget.h"
#include "graph/widgets/print_graph.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <qcustomplot.h>

#include <cmath>
#include <map>

using namespace vantrel;

Q_DECLARE_METATYPE(LineStyle)
Q_DECLARE_METATYPE(PointStyle)
Q_DECLARE_METATYPE(Qt::PenStyle)

namespace {

// A graph shown at a known size, so pixels and keys map as they do on screen.
struct ShownGraph {
    GraphWidget graph;
    // The widget must be shown and drawn once before a key can be turned into a pixel: the axis
    // rectangle gets its place in the layout during the replot. The replot is immediate, as a
    // queued one would still be waiting when the test goes on.
    explicit ShownGraph(int width = 800, int height = 400)
    {
        graph.resize(width, height);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
    }
    // Mouse events take whole pixels, so a key comes back with up to half a pixel of rounding.
    // Compare such keys with a tolerance: with 20,000 points across fewer than 800 pixels, one
    // pixel is more than 25 keys.
    QPoint pixelOf(double key, double value) const
    {
        return QPoint(int(std::lround(graph.plot()->xAxis->coordToPixel(key))),
                      int(std::lround(graph.plot()->yAxis->coordToPixel(value))));
    }
    QCPGraph *plot1() const { return graph.plot()->graph(0); }
};

// Counts the paints a widget gets.
struct PaintCount : QObject {
    int count = 0;
    explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        // Returning false lets the event go on to the widget; true would swallow the paint being
        // counted.
        return false;
    }
};

// Looks for an exact match, alpha ignored, so shades mixed by antialiasing don't count; one solid
// pixel is enough.
bool hasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

void appendAll(GraphWidget &graph, std::initializer_list<double> values)
{
    for (double v : values)
        graph.appendValue(v);
}

}  // namespace

class GraphWidgetTest : public QObject {
    Q_OBJECT
private slots:
    // The parts are looked up by position: graph 0 is the plot line and items 0 and 1 are the
    // cursors, so an item created before the cursors would shift them and fail here.
    void namedParts()
    {
        GraphWidget graph;
        QCustomPlot *plot = graph.plot();
        QCOMPARE(graph.objectName(), QStringLiteral("GRAPH_CWGraph"));
        QCOMPARE(plot->graph(0)->name(), QStringLiteral("Plot-1"));
        QCOMPARE(plot->xAxis->objectName(), QStringLiteral("XAxis"));
        QCOMPARE(plot->yAxis->objectName(), QStringLiteral("YAxis-1"));
        QCOMPARE(plot->item(0)->objectName(), QStringLiteral("Cursor-1"));
        QCOMPARE(plot->item(1)->objectName(), QStringLiteral("Cursor-2"));
        // The start-up state the program relies on.
        QCOMPARE(graph.axisCaption(GraphAxis::X), QStringLiteral("Sample No."));
        QCOMPARE(graph.axisCaption(GraphAxis::Y), QStringLiteral("Amplitude"));
        QCOMPARE(graph.axisLabelFormat(GraphAxis::Y), QStringLiteral(".###k"));
        QCOMPARE(graph.graphMode(), GraphMode::Zoom);
        QVERIFY(!graph.cursorVisible(1) && !graph.cursorVisible(2));
    }

    void appendNumbersFromZeroAndClearStartsAgain()
    {
        ShownGraph shown;
        GraphWidget &graph = shown.graph;
        // The same count and ranges as before the clear: what is drawn must still be the new points.
        graph.setAxisRange(GraphAxis::Y, -10, 10);
        appendAll(graph, {5, 6});
        // Draws the old points first. Without this replot nothing would have been prepared from 5
        // and 6, and the case of new points with an unchanged count of two and an unchanged Y
        // range would not be tested.
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        graph.clearData();
        QCOMPARE(graph.pointCount(), 0);
        appendAll(graph, {1.5, -2.5});
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        QCOMPARE(graph.pointCount(), 2);
        const auto data = shown.plot1()->data();
        QCOMPARE(data->size(), 2);
        QCOMPARE(data->at(0)->key, 0.0);
        QCOMPARE(data->at(0)->value, 1.5);
        QCOMPARE(data->at(1)->key, 1.0);
        QCOMPARE(data->at(1)->value, -2.5);
    }

    void automaticAxesRefitAfterEveryAppend()
    {
        GraphWidget graph;
        QVERIFY(graph.axisAutomatic(GraphAxis::X) && graph.axisAutomatic(GraphAxis::Y));
        // Four values have keys 0 to 3, and their extremes are -1 and 8; these become the two
        // ranges exactly, with no margin added.
        appendAll(graph, {3, -1, 8, 2});
        QCOMPARE(graph.axisMinimum(GraphAxis::X), 0.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::X), 3.0);
        QCOMPARE(graph.axisMinimum(GraphAxis::Y), -1.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::Y), 8.0);
    }

    void settingAnEndFixesTheAxis()
    {
        GraphWidget graph;
        appendAll(graph, {1, 2});
        // Setting one end turns automatic off for the axis and keeps the other end where the last
        // fit left it, here the minimum of 1.
        graph.setAxisMaximum(GraphAxis::Y, 100);
        QVERIFY(!graph.axisAutomatic(GraphAxis::Y));
        graph.setAxisMinimum(GraphAxis::X, 0);
        QVERIFY(!graph.axisAutomatic(GraphAxis::X));
        graph.setAxisMaximum(GraphAxis::X, 50);
        // 500 and -500 lie far outside 1..100, so a refit would show. X stays too, since key 3 is
        // well inside 0..50 and nothing has to scroll.
        appendAll(graph, {500, -500});
        QCOMPARE(graph.axisMinimum(GraphAxis::Y), 1.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::Y), 100.0);
        QCOMPARE(graph.axisMinimum(GraphAxis::X), 0.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::X), 50.0);
        // Switched on again, the next append refits.
        graph.setAxisAutomatic(GraphAxis::Y, true);
        // Switching automatic on is checked together with the next append, which fits to the whole
        // data: -500 to 500, not just the new 0.
        graph.appendValue(0);
        QCOMPARE(graph.axisMinimum(GraphAxis::Y), -500.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::Y), 500.0);
    }

    void fitOnceLeavesTheFlag_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<double>("yMin");
        QTest::addColumn<double>("yMax");
        QTest::newRow("empty plot") << QList<double>{} << 0.0 << 10.0 << 0.0 << 10.0;
        QTest::newRow("spread") << QList<double>{4, -2, 9} << 0.0 << 2.0 << -2.0 << 9.0;
        // A single value gives no span, so room is made around it: 4.5..5.5 for Y, while X runs
        // from its key 0 to 1.
        QTest::newRow("one value") << QList<double>{5} << 0.0 << 1.0 << 4.5 << 5.5;
        // Equal values of zero still need a range with a width, and get -1..1.
        QTest::newRow("constant zero") << QList<double>{0, 0, 0} << 0.0 << 2.0 << -1.0 << 1.0;
    }
    void fitOnceLeavesTheFlag()
    {
        QFETCH(QList<double>, values);
        GraphWidget graph;
        for (double v : values)
            graph.appendValue(v);
        // Moves both axes away from the expected result and switches automatic off, so the numbers
        // checked below come from fitAxis, which must not switch it on again.
        graph.setAxisRange(GraphAxis::X, 100, 200);
        graph.setAxisRange(GraphAxis::Y, 100, 200);
        graph.fitAxis(GraphAxis::X);
        graph.fitAxis(GraphAxis::Y);
        QTEST(graph.axisMinimum(GraphAxis::X), "xMin");
        QTEST(graph.axisMaximum(GraphAxis::X), "xMax");
        QTEST(graph.axisMinimum(GraphAxis::Y), "yMin");
        QTEST(graph.axisMaximum(GraphAxis::Y), "yMax");
        QVERIFY(!graph.axisAutomatic(GraphAxis::X));
        QVERIFY(!graph.axisAutomatic(GraphAxis::Y));
    }

    void fixedWindowScrollsForwardKeepingItsSpan()
    {
        GraphWidget graph;
        graph.setAxisRange(GraphAxis::X, 0, 100);
        // 101 points have keys 0 to 100 and just fit the window, so it must not move yet.
        for (int i = 0; i < 101; ++i)
            graph.appendValue(i);
        QCOMPARE(graph.axisMinimum(GraphAxis::X), 0.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::X), 100.0);
        // The newest key is now 149; the window ends on it and keeps its width of 100: 149 - 100 =
        // 49.
        for (int i = 101; i < 150; ++i)
            graph.appendValue(i);
        QCOMPARE(graph.axisMinimum(GraphAxis::X), 49.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::X), 149.0);
        QVERIFY(!graph.axisAutomatic(GraphAxis::X));
    }

    void endsSetOneAfterTheOther_data()
    {
        QTest::addColumn<bool>("minimumFirst");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        // From 0..10: moving the window right of its old end, and left of its old start.
        QTest::newRow("minimum then maximum, right") << true << 37.0 << 137.0;
        QTest::newRow("maximum then minimum, right") << false << 37.0 << 137.0;
        QTest::newRow("minimum then maximum, left") << true << -50.0 << -20.0;
        QTest::newRow("maximum then minimum, left") << false << -50.0 << -20.0;
    }
    void endsSetOneAfterTheOther()
    {
        QFETCH(bool, minimumFirst);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        GraphWidget graph;
        graph.setAxisRange(GraphAxis::X, 0, 10);
        // Two of the rows pass through an impossible range: from 0..10, a minimum of 37 set first
        // lies above the maximum 10, and a maximum of -20 set first lies below the minimum 0. The
        // end that was asked for must survive until the other arrives, or the final range would be
        // wrong.
        if (minimumFirst) {
            graph.setAxisMinimum(GraphAxis::X, minimum);
            graph.setAxisMaximum(GraphAxis::X, maximum);
        } else {
            graph.setAxisMaximum(GraphAxis::X, maximum);
            graph.setAxisMinimum(GraphAxis::X, minimum);
        }
        QCOMPARE(graph.axisMinimum(GraphAxis::X), minimum);
        QCOMPARE(graph.axisMaximum(GraphAxis::X), maximum);
    }

    void setAxisRangeSetsBothEnds()
    {
        GraphWidget graph;
        graph.setAxisRange(GraphAxis::Y, -4e-9, 4e-9);
        QCOMPARE(graph.axisMinimum(GraphAxis::Y), -4e-9);
        QCOMPARE(graph.axisMaximum(GraphAxis::Y), 4e-9);
        QVERIFY(!graph.axisAutomatic(GraphAxis::Y));
        // Ends given the wrong way round are swapped, giving -40..40.
        graph.setAxisRange(GraphAxis::Y, 40, -40);
        QCOMPARE(graph.axisMinimum(GraphAxis::Y), -40.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::Y), 40.0);
        // A NaN end must not reach the axis: the minimum stays at -40 instead of becoming NaN.
        graph.setAxisRange(GraphAxis::Y, std::nan(""), 1);
        QCOMPARE(graph.axisMinimum(GraphAxis::Y), -40.0);
    }

    void userGesturesSwitchAutomaticOff_data()
    {
        QTest::addColumn<GraphMode>("mode");
        QTest::newRow("zoom box") << GraphMode::Zoom;
        QTest::newRow("pan") << GraphMode::Pan;
    }
    void userGesturesSwitchAutomaticOff()
    {
        QFETCH(GraphMode, mode);
        ShownGraph shown;
        GraphWidget &graph = shown.graph;
        for (int i = 0; i < 100; ++i)
            graph.appendValue(i % 10);
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        graph.setGraphMode(mode);
        const double xMax = graph.axisMaximum(GraphAxis::X);
        QCustomPlot *plot = graph.plot();
        QTest::mousePress(plot, Qt::LeftButton, {}, shown.pixelOf(20, 2));
        QTest::mouseMove(plot, shown.pixelOf(50, 6));
        QTest::mouseRelease(plot, Qt::LeftButton, {}, shown.pixelOf(50, 6));
        QVERIFY(!graph.axisAutomatic(GraphAxis::X));
        QVERIFY(!graph.axisAutomatic(GraphAxis::Y));
        // The zoom box ends X near 50, and the pan drags the picture 30 keys to the right, so the
        // maximum falls to about 69; both differ from the fitted 99.
        QVERIFY(graph.axisMaximum(GraphAxis::X) != xMax);
        // Appends no longer refit what the user chose: Y stays, X only scrolls on with its span.
        const double span = graph.axisMaximum(GraphAxis::X) - graph.axisMinimum(GraphAxis::X);
        const double yMin = graph.axisMinimum(GraphAxis::Y);
        const double yMax = graph.axisMaximum(GraphAxis::Y);
        // 30 is outside the Y range and would stretch it if automatic were still on. The point's
        // key is 100, beyond the X view in both modes, so the window moves until it ends at 100.
        graph.appendValue(30);
        QCOMPARE(graph.axisMaximum(GraphAxis::X), 100.0);
        QCOMPARE(graph.axisMaximum(GraphAxis::X) - graph.axisMinimum(GraphAxis::X), span);
        QCOMPARE(graph.axisMinimum(GraphAxis::Y), yMin);
        QCOMPARE(graph.axisMaximum(GraphAxis::Y), yMax);
    }

    // In Zoom mode the wheel is the zoom's: it reports the key under the pointer; in Pan and Cursor
    // mode it is not taken.
    void wheelReportsTheKeyUnderThePointerInZoomMode_data()
    {
        QTest::addColumn<GraphMode>("mode");
        QTest::addColumn<bool>("reported");
        QTest::newRow("zoom") << GraphMode::Zoom << true;
        QTest::newRow("pan") << GraphMode::Pan << false;
        QTest::newRow("cursor") << GraphMode::Cursor << false;
    }
    void wheelReportsTheKeyUnderThePointerInZoomMode()
    {
        QFETCH(GraphMode, mode);
        QFETCH(bool, reported);
        ShownGraph shown;
        GraphWidget &graph = shown.graph;
        for (int i = 0; i < 100; ++i)
            graph.appendValue(i % 10);
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        graph.setGraphMode(mode);
        QSignalSpy spy(&graph, &GraphWidget::wheelTurned);
        const QPointF at = shown.pixelOf(30, 5);
        // 240 is two notches of 120, the amount Qt reports for one step of a common wheel, and the
        // signal gives them as 2.0.
        QWheelEvent wheel(at, graph.plot()->mapToGlobal(at), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(graph.plot(), &wheel);
        QCOMPARE(spy.count(), reported ? 1 : 0);
        if (reported) {
            // pixelOf rounded the position, so the key is near 30 and not exactly on it; one pixel
            // is much less than half a key here.
            QVERIFY(std::abs(spy.at(0).at(0).toDouble() - 30) < 0.5);
            QCOMPARE(spy.at(0).at(1).toDouble(), 2.0);
        }
    }

    // A zoom box is one zoom, reported once with the view from before it.
    void aZoomBoxReportsTheViewItLeft()
    {
        ShownGraph shown;
        GraphWidget &graph = shown.graph;
        for (int i = 0; i < 100; ++i)
            graph.appendValue(i % 10);
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        // The view is taken while X is still automatic. The zoom box switches that off and changes
        // the ranges, so a view read after the gesture would not equal this one.
        const ZoomView before = currentView(graph);
        QVERIFY(before.xAutomatic);
        QSignalSpy spy(&graph, &GraphWidget::zoomedByUser);
        QCustomPlot *plot = graph.plot();
        QTest::mousePress(plot, Qt::LeftButton, {}, shown.pixelOf(20, 2));
        QTest::mouseMove(plot, shown.pixelOf(50, 6));
        QTest::mouseRelease(plot, Qt::LeftButton, {}, shown.pixelOf(50, 6));
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(0).value<ZoomView>() == before);
        QVERIFY(currentView(graph) != before);
    }

    void snappingCursorSitsOnARealPoint_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("x");
        QTest::newRow("between points") << 3.4 << 3.0;
        QTest::newRow("rounds up") << 6.6 << 7.0;
        // Beyond either end of the data the cursor takes the nearest end point, 0 or 9.
        QTest::newRow("left of the data") << -20.0 << 0.0;
        QTest::newRow("right of the data") << 1e6 << 9.0;
    }
    void snappingCursorSitsOnARealPoint()
    {
        QFETCH(double, asked);
        QFETCH(double, x);
        GraphWidget graph;
        // i * i - 0.25 has a different height at each of the ten points: asked for 3.4, the cursor
        // goes to 3 and reads 8.75, so Y shows that it sits on the point and not on the line
        // between two.
        for (int i = 0; i < 10; ++i)
            graph.appendValue(i * i - 0.25);
        graph.setCursorSnap(2, true);
        graph.setCursorX(2, asked);
        QCOMPARE(graph.cursorX(2), x);
        QCOMPARE(graph.cursorY(2), x * x - 0.25);
    }

    void snappingCursorLandsOnTheFirstPointAppended()
    {
        GraphWidget graph;
        graph.setCursorSnap(1, true);
        // There is nothing to snap to yet, so Y reads 0. The first point has key 0, and the
        // waiting cursor must move there although 5 was asked for.
        graph.setCursorX(1, 5);
        QCOMPARE(graph.cursorY(1), 0.0);
        graph.appendValue(7.5);
        QCOMPARE(graph.cursorX(1), 0.0);
        QCOMPARE(graph.cursorY(1), 7.5);
    }

    void draggingACursorSnapsAndReportsIt()
    {
        ShownGraph shown;
        GraphWidget &graph = shown.graph;
        // Many points, so the line drawn is the envelope while the cursor must still find real values.
        QRandomGenerator random(3);
        for (int i = 0; i < 20000; ++i)
            graph.appendValue(random.bounded(100.0));
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        graph.setGraphMode(GraphMode::Cursor);
        for (int c : {1, 2}) {
            graph.setCursorSnap(c, true);
            graph.setCursorVisible(c, true);
        }
        graph.setCursorX(1, 5000);
        graph.setCursorX(2, 15000);
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);

        QSignalSpy moved(&graph, &GraphWidget::cursorMoved);
        QCustomPlot *plot = graph.plot();
        // The press lands on the line of cursor 2, at 15000, and cursor 1 is 10,000 keys away, so
        // it is clear which one is grabbed.
        QTest::mousePress(plot, Qt::LeftButton, {}, shown.pixelOf(15000, 50));
        QTest::mouseMove(plot, shown.pixelOf(12000, 50));
        QTest::mouseMove(plot, shown.pixelOf(10000, 20));
        QTest::mouseRelease(plot, Qt::LeftButton, {}, shown.pixelOf(10000, 20));
        // One report per move; the press and the release add none.
        QCOMPARE(moved.size(), 2);
        const QList<QVariant> last = moved.last();
        QCOMPARE(last.at(0).toInt(), 2);
        const double x = last.at(1).toDouble();
        // A snapped X is a whole number, as keys are point numbers. It may miss 10000 by the half
        // pixel lost in pixelOf, 13 keys or somewhat more at this width, hence the limit of 50.
        QCOMPARE(x, std::round(x));
        QVERIFY(std::abs(x - 10000) < 50);
        // The reported Y is the value of the point, not 20, the height at which the pointer was
        // released.
        QCOMPARE(last.at(2).toDouble(), graph.pointValue(int(x)));
        QCOMPARE(graph.cursorX(2), x);
        QCOMPARE(graph.cursorX(1), 5000.0);

        // Once released, moving the mouse moves nothing; outside cursor mode a press grabs nothing.
        QTest::mouseMove(plot, shown.pixelOf(3000, 20));
        graph.setGraphMode(GraphMode::Pan);
        // Cursor 1 stands right under this press, and yet neither a report nor a move may follow,
        // as the mode is Pan.
        QTest::mousePress(plot, Qt::LeftButton, {}, shown.pixelOf(5000, 50));
        QTest::mouseMove(plot, shown.pixelOf(8000, 50));
        QTest::mouseRelease(plot, Qt::LeftButton, {}, shown.pixelOf(8000, 50));
        QCOMPARE(moved.size(), 2);
        QCOMPARE(graph.cursorX(1), 5000.0);
    }

    void lineStylesReachThePlot_data()
    {
        QTest::addColumn<LineStyle>("style");
        QTest::addColumn<QCPGraph::LineStyle>("line");
        QTest::addColumn<Qt::PenStyle>("pen");
        QTest::newRow("solid") << LineStyle::Solid << QCPGraph::lsLine << Qt::SolidLine;
        // A step belongs to the graph's line style and dashes belong to its pen, so one choice has
        // to set both; each row names the pair.
        QTest::newRow("step") << LineStyle::Step << QCPGraph::lsStepLeft << Qt::SolidLine;
        QTest::newRow("dash") << LineStyle::Dash << QCPGraph::lsLine << Qt::DashLine;
        QTest::newRow("dot") << LineStyle::Dot << QCPGraph::lsLine << Qt::DotLine;
        QTest::newRow("dash dot") << LineStyle::DashDot << QCPGraph::lsLine << Qt::DashDotLine;
    }
    void lineStylesReachThePlot()
    {
        QFETCH(LineStyle, style);
        GraphWidget graph;
        // The width goes in first, so the check of 3 below also proves that choosing a style keeps
        // the width.
        graph.setLineWidth(3);
        graph.setLineStyle(style);
        QCOMPARE(graph.lineStyle(), style);
        const QCPGraph *plot1 = graph.plot()->graph(0);
        QTEST(plot1->lineStyle(), "line");
        QTEST(plot1->pen().style(), "pen");
        QCOMPARE(plot1->pen().width(), 3);
        QCOMPARE(plot1->pen().color(), QColor(0, 255, 0));
    }

    void pointStylesReachThePlot_data()
    {
        QTest::addColumn<PointStyle>("style");
        QTest::addColumn<QCPScatterStyle::ScatterShape>("shape");
        QTest::addColumn<bool>("solid");
        QTest::newRow("none") << PointStyle::None << QCPScatterStyle::ssNone << false;
        QTest::newRow("empty square") << PointStyle::EmptySquare << QCPScatterStyle::ssSquare << false;
        // Empty and solid share a shape and differ in the brush that fills it.
        QTest::newRow("solid square") << PointStyle::SolidSquare << QCPScatterStyle::ssSquare << true;
        QTest::newRow("empty diamond") << PointStyle::EmptyDiamond << QCPScatterStyle::ssDiamond << false;
        QTest::newRow("solid diamond") << PointStyle::SolidDiamond << QCPScatterStyle::ssDiamond << true;
        QTest::newRow("asterisk") << PointStyle::Asterisk << QCPScatterStyle::ssStar << false;
        QTest::newRow("cross") << PointStyle::Cross << QCPScatterStyle::ssCross << false;
    }
    void pointStylesReachThePlot()
    {
        QFETCH(PointStyle, style);
        QFETCH(bool, solid);
        GraphWidget graph;
        graph.setPointStyle(style);
        QCOMPARE(graph.pointStyle(), style);
        const QCPScatterStyle scatter = graph.plot()->graph(0)->scatterStyle();
        QTEST(scatter.shape(), "shape");
        QCOMPARE(scatter.brush().style() != Qt::NoBrush, solid);
    }

    void widthGridAndFillReadBack()
    {
        GraphWidget graph;
        // Widths are held to 0..5: 9 becomes 5 and -1 becomes 0.
        graph.setLineWidth(9);
        QCOMPARE(graph.lineWidth(), 5);
        graph.setLineWidth(-1);
        QCOMPARE(graph.lineWidth(), 0);
        graph.setAxisGridLines(GraphAxis::Y, false);
        QVERIFY(!graph.axisGridLines(GraphAxis::Y));
        QVERIFY(graph.axisGridLines(GraphAxis::X));
        QVERIFY(!graph.plot()->yAxis->grid()->visible());
        graph.setFillToBase(true);
        QVERIFY(graph.fillToBase());
        QCOMPARE(graph.plot()->graph(0)->brush().color(), QColor(0, 0, 255));
        // In QCustomPlot a brush without a channel fill graph fills to the zero line; with one it
        // would fill to that other graph.
        QVERIFY(graph.plot()->graph(0)->channelFillGraph() == nullptr);
        graph.setFillToBase(false);
        QCOMPARE(graph.plot()->graph(0)->brush().style(), Qt::NoBrush);
    }

    // Time of day on X: the ticks read the points' stamps (a midnight passed at 1 s here), the caption
    // says so while the rules' caption is kept, and the saved image and the print show the same axis.
    // Sample numbers come back with the choice.
    void timeOfDayLabelsReachTheAxisTheImageAndThePrint()
    {
        ShownGraph shown;
        GraphWidget &graph = shown.graph;
        // Starts ten seconds before midnight. With 21 points one second apart, point 10 falls on
        // midnight and the last is ten seconds past it, so the labels have to show two dates.
        const qint64 first = localStampSeconds(QDate(2026, 12, 19), 23 * 3600 + 59 * 60 + 50);
        for (int i = 0; i < 21; ++i) {
            graph.appendValue(i % 3);
            graph.stampNewestPoint(first + i);
        }
        QVERIFY(!graph.timeOfDayLabels());
        const QImage numbers = CAPTURE_GRAPH_IMAGE(graph, false);
        graph.setTimeOfDayLabels(true);
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);

        const QCPAxis *x = graph.plot()->xAxis;
        // The label drawn changes, while axisCaption still answers with the caption that was set,
        // so code that reads it does not see the time caption.
        QCOMPARE(x->label(), QStringLiteral("Time of Day"));
        QCOMPARE(graph.axisCaption(GraphAxis::X), QStringLiteral("Sample No."));
        const QStringList labels = x->tickVectorLabels();
        // The tick at midnight carries the new date on a second line, as the first tick carries
        // the old one.
        QVERIFY2(labels.contains(QStringLiteral("12:00:00 AM\n2026-12-20")), qPrintable(labels.join('|')));
        QCOMPARE(labels.first(), QStringLiteral("11:59:50 PM\n2026-12-19"));
        QCOMPARE(x->tickVector().size(), labels.size());

        const QByteArray svg = graphImageBytes(graph, GraphImageFormat::Svg);
        QVERIFY(svg.contains("11:59:55 PM"));
        QVERIFY(svg.contains("2026-12-20"));
        QVERIFY(svg.contains("Time of Day"));
        const QImage timed = CAPTURE_GRAPH_IMAGE(graph, false);
        QCOMPARE(timed.size(), numbers.size());
        QVERIFY(timed != numbers);
        QVERIFY(graph.timeOfDayLabels());

        // A caption the rules set while the time is shown waits for the choice to go back.
        graph.setAxisCaption(GraphAxis::X, QStringLiteral("Sample No."));
        QCOMPARE(x->label(), QStringLiteral("Time of Day"));
        graph.setTimeOfDayLabels(false);
        QCOMPARE(x->label(), QStringLiteral("Sample No."));
        const QByteArray plain = graphImageBytes(graph, GraphImageFormat::Svg);
        QVERIFY(!plain.contains(" PM") && !plain.contains(" AM"));
        // Equal to the first capture pixel by pixel, so nothing of the time labels is left behind.
        QCOMPARE(CAPTURE_GRAPH_IMAGE(graph, false), numbers);

        // A clear takes the stamps with the points: new points without stamps are labelled by number.
        graph.setTimeOfDayLabels(true);
        graph.clearData();
        appendAll(graph, {1, 2, 3});
        QCOMPARE(graph.pointStamps().count(), 0);
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        QVERIFY(!x->tickVectorLabels().isEmpty());
        // With the choice on and no stamps, the labels have to fall back to point numbers; the
        // test for the letter M finds both AM and PM.
        for (const QString &label : x->tickVectorLabels())
            QVERIFY2(!label.contains(QLatin1String("M")), qPrintable(label));
    }

    void imageIsTheScreenPicture()
    {
        ShownGraph shown(400, 300);
        GraphWidget &graph = shown.graph;
        for (int i = 0; i < 200; ++i)
            graph.appendValue(std::sin(i / 10.0));
        // Asked for without an immediate replot after the last append, so the picture has to bring
        // itself up to date.
        const QImage image = graph.image();
        QCOMPARE(image.size(), QSize(400, 300));
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(0, 0, 0));
        bool green = false;
        bool yellow = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                green = green || c == QColor(0, 255, 0);
                yellow = yellow || c == QColor(255, 255, 0);
            }
        }
        QVERIFY(green);
        QVERIFY(yellow);
    }

    // A paint of the whole plot that comes before the queued redraw (the window's first frame, an exposure)
    // shows the new picture, and no second paint follows it once the queued redraw's turn comes.
    void aPaintBeforeTheQueuedRedrawShowsItOnce()
    {
        ShownGraph shown(400, 300);
        GraphWidget &graph = shown.graph;
        // Lets paints left over from showing the window pass before counting starts.
        QTest::qWait(20);
        PaintCount paints(*graph.plot());
        for (int i = 0; i < 200; ++i)
            graph.appendValue(std::sin(i / 10.0));
        // repaint paints at once, before control goes back to the event loop, where the redraw
        // queued by the appends is waiting. It has to show the new points itself.
        graph.plot()->repaint();
        QCOMPARE(paints.count, 1);
        // Now the queued redraw gets its turn; a second paint here would draw the same picture
        // twice.
        QTest::qWait(50);
        QCOMPARE(paints.count, 1);
        QVERIFY(hasColour(graph.plot()->grab().toImage(), QColor(0, 255, 0)));
    }

    // The screen is drawn through the plot's own paint buffers, the image straight onto a picture: the two
    // must agree pixel for pixel (antialiased edges within a step of rounding), with the cursors' layer
    // buffered on its own and after the background changes colour. The screen keeps tick labels as cached
    // pictures, whose antialiasing differs from text drawn at once, so the cache is off here.
    void screenShowsWhatTheImageShows_data()
    {
        QTest::addColumn<bool>("cursors");
        QTest::addColumn<bool>("newBackground");
        QTest::addColumn<bool>("note");
        QTest::newRow("plain") << false << false << false;
        QTest::newRow("cursors shown") << true << false << false;
        QTest::newRow("background changed") << false << true << false;
        // The screen draws the note from the picture it made at the last redraw; the image lays it out.
        QTest::newRow("note, its text changed") << true << false << true;
        QTest::newRow("note, the colours changed") << false << true << true;
    }
    void screenShowsWhatTheImageShows()
    {
        QFETCH(bool, cursors);
        QFETCH(bool, newBackground);
        QFETCH(bool, note);
        ShownGraph shown(400, 300);
        GraphWidget &graph = shown.graph;
        graph.plot()->setPlottingHint(QCP::phCacheLabels, false);
        for (int i = 0; i < 200; ++i)
            graph.appendValue(std::sin(i / 10.0));
        if (note) {
            graph.setCornerNote(QStringLiteral("Count: 200\nMin: -1.0V"));
            graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
            // Changing the text after the redraw leaves the drawn note out of date, so the next
            // redraw must make it anew. In the row with a new background the text stays and the
            // colours change instead.
            if (!newBackground)
                graph.setCornerNote(QStringLiteral("Count: 71\nMin: -0.99V\nMax: 1.0V\nMean: 0.012V"));
        }
        if (cursors) {
            graph.setGraphMode(GraphMode::Cursor);
            graph.setCursorVisible(1, true);
            graph.setCursorVisible(2, true);
            graph.setCursorX(1, 50);
            graph.setCursorX(2, 120);
            QVERIFY(graph.cursorVisible(1) && graph.cursorVisible(2));
        }
        if (newBackground) {
            GraphColours colours = graph.colours();
            colours.background = 0x203040;
            graph.setColours(colours);
        }
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
        const QImage screen = graph.plot()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage image = graph.image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen.size(), image.size());
        int worst = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb a = screen.pixel(x, y);
                const QRgb b = image.pixel(x, y);
                // Keeps the largest difference found in a single channel: colours (10, 20, 30) and
                // (11, 20, 28) count as 2, which still passes.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("a pixel differs by %1").arg(worst)));
        if (newBackground)
            QCOMPARE(QColor(screen.pixel(0, 0)), QColor(0x20, 0x30, 0x40));
    }

    // The corner note is drawn in the plot: the screen, its image and the print all show it, in the
    // labels' colour (yellow on the screen, black on paper), inside the plot area's top-left corner.
    void cornerNoteIsPartOfThePlotAsShown()
    {
        ShownGraph shown(500, 300);
        GraphWidget &graph = shown.graph;
        for (int i = 0; i < 50; ++i)
            graph.appendValue(-5);  // the line runs along the bottom, away from the corner
        graph.setAxisGridLines(GraphAxis::X, false);
        graph.setAxisGridLines(GraphAxis::Y, false);
        const QRect corner(70, 20, 120, 50);  // inside the plot area, clear of the Y axis and its ticks
        // Counts pixels of exactly this colour in the corner, so a threshold of 20 stands for
        // solid strokes of text and not a stray pixel.
        auto inkOf = [&](const QImage &image, QColor colour) {
            int n = 0;
            for (int y = corner.top(); y <= corner.bottom(); ++y)
                for (int x = corner.left(); x <= corner.right(); ++x)
                    n += QColor(image.pixel(x, y)) == colour;
            return n;
        };
        const QImage without = graph.image();
        // A corner without yellow first proves that the yellow found later comes from the note.
        QCOMPARE(inkOf(without, Qt::yellow), 0);

        graph.setCornerNote(QStringLiteral("Count: 50\nMin: -5.0V\nMax: -5.0V"));
        QCOMPARE(graph.cornerNote(), QStringLiteral("Count: 50\nMin: -5.0V\nMax: -5.0V"));
        QVERIFY(inkOf(graph.image(), Qt::yellow) > 20);
        QVERIFY(inkOf(graph.plot()->grab().toImage(), Qt::yellow) > 20);
        // The capture for paper has its own colours, so the note is looked for in black, and the
        // far corner of the area must be the white of the paper.
        const QImage paper = CAPTURE_GRAPH_IMAGE(graph, false);
        QVERIFY(inkOf(paper, Qt::black) > 20);
        QCOMPARE(QColor(paper.pixel(corner.right(), corner.bottom())), QColor(Qt::white));

        graph.setCornerNote({});
        QCOMPARE(graph.cornerNote(), QString());
        QCOMPARE(inkOf(graph.image(), Qt::yellow), 0);
    }

    // The limits of an alarm are lines of the plot: the screen, its image, the print and the saved PNG
    // show them in red across the plot area at their values, and none once they are taken away.
    void limitLinesArePartOfThePlotAsShown()
    {
        ShownGraph shown(500, 300);
        GraphWidget &graph = shown.graph;
        // The curve swings between about 0 and 10, so 2, 5 and 8 lie inside the fitted Y range and
        // can be looked for by row.
        for (int i = 0; i < 100; ++i)
            graph.appendValue(5 + 5 * std::sin(i / 8.0));
        graph.setAxisGridLines(GraphAxis::X, false);
        graph.setAxisGridLines(GraphAxis::Y, false);
        // Accepts near reds, because a line blended with its surroundings at the edge is not pure
        // red.
        const auto isRed = [](QRgb p) { return qRed(p) >= 200 && qGreen(p) <= 80 && qBlue(p) <= 80; };
        // Red pixels within a pixel of the row where `value` lies, in a picture of any scale.
        const auto redAt = [&](const QImage &picture, double value) {
            // The row is worked out in the widget's pixels and scaled to the picture: in one twice
            // as high, row 90 becomes 180.
            const double scale = double(picture.height()) / graph.height();
            const int row = int(std::lround(graph.plot()->yAxis->coordToPixel(value) * scale));
            int n = 0;
            for (int y = std::max(0, row - 1); y <= std::min(picture.height() - 1, row + 1); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    n += isRed(picture.pixel(x, y));
            return n;
        };
        const auto allRed = [&](const QImage &picture) {
            int n = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    n += isRed(picture.pixel(x, y));
            return n;
        };
        const auto pictures = [&] {
            // Brings the screen up to date first, so the four pictures show the same state.
            graph.plot()->replot(QCustomPlot::rpImmediateRefresh);
            return QList<std::pair<const char *, QImage>>{
                {"screen", graph.plot()->grab().toImage()},
                {"image", graph.image()},
                {"print", CAPTURE_GRAPH_IMAGE(graph, false)},
                {"png", QImage::fromData(graphImageBytes(graph, GraphImageFormat::Png))}};
        };
        // With no limits set there must be no red at all, or the counts below would prove nothing.
        for (const auto &[what, picture] : pictures())
            QVERIFY2(allRed(picture) == 0, what);

        graph.setLimitLines({8.0, 2.0});
        QCOMPARE(graph.limitLines(), (LimitLines{8.0, 2.0}));
        for (const auto &[what, picture] : pictures()) {
            // A dashed line across the plot area: a good part of the picture's width.
            QVERIFY2(redAt(picture, 8.0) > picture.width() / 4, what);
            QVERIFY2(redAt(picture, 2.0) > picture.width() / 4, what);
            // The middle between the limits stays free of red, so the red found above belongs to
            // two separate lines.
            QVERIFY2(redAt(picture, 5.0) == 0, what);
        }

        graph.setLimitLines({std::nullopt, 2.0});
        for (const auto &[what, picture] : pictures()) {
            QVERIFY2(redAt(picture, 8.0) == 0, what);
            QVERIFY2(redAt(picture, 2.0) > picture.width() / 4, what);
        }
        graph.setLimitLines({});
        for (const auto &[what, picture] : pictures())
            QVERIFY2(allRed(picture) == 0, what);
    }

    // At the size the program shows it, the points handed to QCustomPlot keep every pixel column's
    // extremes of all 432,000 points, a single spike included.
    void envelopeKeepsEveryColumnsExtremes_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::newRow("all points") << 0.0 << 431999.0;
        QTest::newRow("zoomed, odd edges") << 123456.7 << 200001.3;
        // Points end at 431999, so the columns beyond it stay empty in both maps.
        QTest::newRow("view past the end") << 400000.0 << 500000.0;
    }
    void envelopeKeepsEveryColumnsExtremes()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        constexpr int kCount = 432000;
        constexpr int kSpike = 311111;
        ShownGraph shown(1200, 600);
        GraphWidget &graph = shown.graph;
        QRandomGenerator random(11);
        // The noise stays within -50..50, so the spike of 5000 is one point that thinning could
        // easily lose.
        for (int i = 0; i < kCount; ++i)
            graph.appendValue(i == kSpike ? 5000.0 : random.bounded(100.0) - 50.0);
        graph.setAxisRange(GraphAxis::X, lo, hi);
        graph.plot()->replot(QCustomPlot::rpImmediateRefresh);

        const int columns = graph.plot()->axisRect()->width();
        auto columnOf = [&](double key) { return int(std::floor((key - lo) / (hi - lo) * columns)); };
        using Extremes = std::pair<double, double>;
        auto collect = [&](auto &&forEachPoint) {
            std::map<int, Extremes> byColumn;
            forEachPoint([&](double key, double value) {
                // Points outside the view are skipped, so neighbours handed over for drawing the
                // line to the edge do not count as differences.
                if (key < lo || key > hi)
                    return;
                // A key equal to hi gives the column number columns, one past the last, and is put
                // into the last one.
                const int column = std::min(columnOf(key), columns - 1);
                // The first value in a column is its minimum and its maximum; later values widen
                // the pair.
                auto [it, fresh] = byColumn.try_emplace(column, value, value);
                if (!fresh)
                    it->second = {std::min(it->second.first, value), std::max(it->second.second, value)};
            });
            return byColumn;
        };
        const auto full = collect([&](auto &&add) {
            for (int i = 0; i < kCount; ++i)
                add(double(i), graph.pointValue(i));
        });
        const auto handed = shown.plot1()->data();
        // The limit shows that thinning happened: a plot area narrower than 1200 pixels, times 5,
        // allows fewer than 6000 points where the full view holds 432,000.
        QVERIFY(handed->size() < 5 * columns);
        const auto drawn = collect([&](auto &&add) {
            for (auto it = handed->constBegin(); it != handed->constEnd(); ++it)
                add(it->key, it->value);
        });
        QCOMPARE(drawn, full);
        // Only the first row's view contains point 311111.
        if (lo <= kSpike && kSpike <= hi)
            QCOMPARE(drawn.at(std::min(columnOf(kSpike), columns - 1)).second, 5000.0);
    }
};

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(GraphWidgetTest)
#include "graph_widget_test.moc"
