/*
 * Checks how incoming readings change the graph: when a new function or unit restarts the plot,
 * how the Y limits follow the values, how the sample window is held on X, and where the cursors go
 * after a restart. Nearly every test builds a fresh PlotFixture, puts it into a chosen earlier
 * state, feeds samples through plot() and then reads back the fake graph along with the plotter,
 * scale, run and reading state that the fixture shares with the code. Expected values are worked
 * out by hand in the data rows, so changing a margin or tolerance in the plotting code means
 * recalculating them.
 */
#include "plot_fixture.h"

#include "graph/graph_restart.h"

#include <QTest>

using namespace vantrel;

// Qt Test calls each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row with a new fixture, so
// rows can't affect each other.
class PlotSampleTest : public QObject {
    Q_OBJECT
private slots:
    void theGraphStartsInZoomWithItsCursorsHidden()
    {
        FakeGraph graph;
        // Every setting starts out opposite to the expected result, so the checks can't pass on
        // the fake graph's defaults.
        graph.setGraphMode(GraphMode::Cursor);
        graph.setCursorVisible(1, true);
        graph.setCursorVisible(2, true);
        graph.setAxisAutomatic(GraphAxis::X, false);
        graph.setAxisMinimum(GraphAxis::X, 40);
        showGraphAtStartUp(graph);
        QCOMPARE(graph.graphMode(), GraphMode::Zoom);
        QVERIFY(!graph.cursorVisible(1) && !graph.cursorVisible(2));
        QCOMPARE(graph.axisMinimum(GraphAxis::X), 0.0);
        QVERIFY(graph.axisAutomatic(GraphAxis::X));
    }

    // A row gives the function and unit already on the plot, then those of the new sample. A
    // changed function restarts the plot, and so does a change between °C and °F under function
    // 14. An empty unit under an unchanged function does not restart it and leaves the caption
    // alone.
    void restart_data()
    {
        QTest::addColumn<int>("plottedFunction");
        QTest::addColumn<QString>("plottedUnit");
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("restarts");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first sample after start-up") << 255 << "" << 0 << "V" << true << "V";
        QTest::newRow("same function") << 0 << "V" << 0 << "V" << false << "V";
        QTest::newRow("function change") << 0 << "V" << 4 << "ohm" << true << "ohm";
        QTest::newRow("°C to °F") << 14 << "°C" << 14 << "°F" << true << "°F";
        // Function 14 doesn't accept a unit left over from another function: both "V" and an empty
        // unit give °C, while an explicit °F is kept.
        QTest::newRow("temperature, unit kept from DC volts") << 0 << "V" << 14 << "V" << true << "°C";
        QTest::newRow("temperature, empty unit after DC volts") << 0 << "V" << 14 << "" << true << "°C";
        QTest::newRow("°F right after DC volts") << 0 << "V" << 14 << "°F" << true << "°F";
        QTest::newRow("empty unit keeps the caption") << 4 << "ohm" << 4 << "" << false << "ohm";
    }
    void restart()
    {
        QFETCH(int, plottedFunction);
        QFETCH(QString, plottedUnit);
        QFETCH(int, function);
        QFETCH(QString, unit);
        QFETCH(bool, restarts);
        QFETCH(QString, caption);
        PlotFixture f;
        f.alreadyPlotting(FuncIndex(plottedFunction), plottedUnit, 3);
        // Extremes far from the sample show whether they were reseeded: after a restart both must
        // equal 2.5, which merely widening -100 to 100 could never produce.
        f.plotter.GRAPH_MIN = -100;
        f.plotter.GRAPH_MAX = 100;

        f.plot(FuncIndex(function), 2.5, unit);

        // A restart drops the three old points before adding the new one, leaving 1; otherwise the
        // sample is appended, giving 3 + 1 = 4.
        QCOMPARE(f.graph.points.size(), restarts ? 1 : 4);
        QCOMPARE(f.graph.y.caption, caption);
        QCOMPARE(f.graph.x.caption, QStringLiteral("Sample No."));
        QCOMPARE(int(f.plotter.PLOTTED_FUNCTION), function);
        if (restarts) {
            QCOMPARE(f.plotter.GRAPH_MIN, 2.5);
            QCOMPARE(f.plotter.GRAPH_MAX, 2.5);
            QCOMPARE(f.plotter.PLOTTED_UNIT, caption);
            QCOMPARE(f.reading.BASE_UNIT, caption);  // the temperature caption is written back
        }
        // The sample uses up any pending min/max reset, in contrast to noFunctionChangesNothing,
        // where the request has to survive.
        QVERIFY(!f.run.MINMAX_RESET);
        QVERIFY(!f.plotter.GRAPH_EMPTY);
    }

    // Both 15 and 255 must be rejected before any state is touched, with plot() returning an empty
    // optional.
    void noFunctionChangesNothing_data()
    {
        QTest::addColumn<int>("function");
        QTest::newRow("function 15") << 15;
        QTest::newRow("no function") << 255;
    }
    void noFunctionChangesNothing()
    {
        QFETCH(int, function);
        PlotFixture f;
        f.alreadyPlotting(FuncIndex::DcVolts, "V", 3);
        f.graph.setAxisRange(GraphAxis::Y, -1, 1);
        f.plotter.GRAPH_MIN = -1;
        f.plotter.GRAPH_MAX = 1;
        // The reset request has to stay pending, so that the next valid sample can still reseed
        // the extremes.
        f.run.MINMAX_RESET = true;
        f.mode.GRAPH_MODE = GraphMode::Cursor;

        // The value 7 lies outside -1 to 1, so it would show up in GRAPH_MAX or the Y axis if the
        // sample were processed.
        QVERIFY(!f.plot(FuncIndex(function), 7, "").has_value());

        QCOMPARE(f.graph.points.size(), 3);
        QCOMPARE(f.graph.y.caption, QStringLiteral("V"));
        QCOMPARE(f.graph.y.minimum, -1.0);
        QCOMPARE(f.graph.y.maximum, 1.0);
        QCOMPARE(f.plotter.GRAPH_MAX, 1.0);
        QCOMPARE(f.plotter.PLOTTED_FUNCTION, FuncIndex::DcVolts);
        QVERIFY(f.run.MINMAX_RESET);
    }

    // The tolerance is a hundredth of the lower bound of a three-decade band, so 999.9 gives 0.01
    // and 1000 gives 10. Each bound belongs to the upper band, the sign is ignored, and everything
    // below 1e-9, zero included, gives 1e-14.
    void tolerance_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("zero") << 0.0 << 1e-14;
        QTest::newRow("just under 1e-9") << 9.99e-10 << 1e-14;
        QTest::newRow("exactly 1e-9") << 1e-9 << 1e-11;
        QTest::newRow("exactly 1e-6") << 1e-6 << 1e-8;
        QTest::newRow("exactly 1e-3") << 1e-3 << 1e-5;
        QTest::newRow("exactly 1") << 1.0 << 0.01;
        QTest::newRow("just under 1000") << 999.9 << 0.01;
        QTest::newRow("exactly 1000") << 1000.0 << 10.0;
        QTest::newRow("negative 1000") << -1000.0 << 10.0;
        QTest::newRow("exactly 1e6") << 1e6 << 10000.0;
    }
    void tolerance()
    {
        QFETCH(double, value);
        QFETCH(double, tolerance);
        QCOMPARE(plotTolerance(value), tolerance);
    }

    // With differing extremes, each limit moves outward by 20% of its own magnitude: 10 and 12
    // become 8 and 14.4, and -5 and -2 become -6 and -1.6. With equal extremes the margin is ten
    // times plotTolerance(), so 0.5 gets 10 × 1e-5 either side.
    void automaticRange_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("yMin");
        QTest::addColumn<double>("yMax");
        QTest::newRow("10 to 12 V") << 0 << QList<double>{10, 12, 11} << 8.0 << 14.4;
        QTest::newRow("-5 to 3 V") << 0 << QList<double>{-5, 3} << -6.0 << 3.6;
        QTest::newRow("-5 to -2 V") << 0 << QList<double>{-2, -5} << -6.0 << -1.6;
        QTest::newRow("constant 0.5 ohm") << 4 << QList<double>{0.5, 0.5} << 0.4999 << 0.5001;
        // The margin would give -1e-13 to 1e-13, but this function's axis starts at zero, so the
        // whole range shifts up and keeps its width. The DC volts row below has no such floor.
        QTest::newRow("constant 0 ohm") << 4 << QList<double>{0, 0} << 0.0 << 2e-13;
        QTest::newRow("constant 0 V") << 0 << QList<double>{0} << -1e-13 << 1e-13;
        // A negative value on a function that starts at zero must not be moved onto zero.
        QTest::newRow("constant -5 V AC") << 1 << QList<double>{-5} << -5.1 << -4.9;
    }
    void automaticRange()
    {
        QFETCH(int, function);
        QFETCH(QList<double>, values);
        QFETCH(double, yMin);
        QFETCH(double, yMax);
        PlotFixture f;
        for (double value : values)
            f.plot(FuncIndex(function), value, "V");
        QCOMPARE(f.graph.y.minimum, yMin);
        QCOMPARE(f.graph.y.maximum, yMax);
        // The saved limits must match those on the axis, not the raw extremes.
        QCOMPARE(f.scales.SAVED_Y_MIN, yMin);
        QCOMPARE(f.scales.SAVED_Y_MAX, yMax);
        QVERIFY(!f.graph.sawInvertedRange);
    }

    void minMaxReseededAfterReset()
    {
        PlotFixture f;
        f.plot(FuncIndex::DcVolts, 10, "V");
        f.plot(FuncIndex::DcVolts, 12, "V");
        f.run.MINMAX_RESET = true;  // Start or Clear memory
        f.plot(FuncIndex::DcVolts, 3, "V");
        // Reseeding leaves 3 as both extremes, and 10 × 0.01 on each side gives 2.9 to 3.1. Had
        // the 10 and 12 still counted, the range would be 2.4 to 14.4.
        QCOMPARE(f.graph.y.minimum, 2.9);
        QCOMPARE(f.graph.y.maximum, 3.1);
    }

    void rangeMovesWhollyAboveTheOldOne()
    {
        PlotFixture f;
        f.alreadyPlotting(FuncIndex::DcVolts, "V");
        f.graph.setAxisRange(GraphAxis::Y, -4, 4);
        f.run.MINMAX_RESET = true;
        f.plot(FuncIndex::DcVolts, 100, "V");
        QCOMPARE(f.graph.y.minimum, 99.9);
        // The order of the limit updates matters here: setting the minimum to 99.9 while the
        // maximum is still 4 would briefly invert the axis.
        QVERIFY(!f.graph.sawInvertedRange);
    }

    // A view whose span differs from the window of 100 is replaced, as with 5 to 20. A view that
    // already spans 100 stays where it was panned, here because the new point at 50 falls inside
    // 10 to 110.
    void sampleWindowIsKept_data()
    {
        QTest::addColumn<int>("pointsBefore");
        QTest::addColumn<double>("viewMin");
        QTest::addColumn<double>("viewMax");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::newRow("zoomed, 30 points") << 30 << 5.0 << 20.0 << 0.0 << 100.0;
        // Fitted to 0..129, windowed to 29..129, then scrolled by the new point at 130.
        QTest::newRow("zoomed, 130 points") << 130 << 5.0 << 20.0 << 30.0 << 130.0;
        QTest::newRow("panned, span kept") << 50 << 10.0 << 110.0 << 10.0 << 110.0;
    }
    void sampleWindowIsKept()
    {
        QFETCH(int, pointsBefore);
        QFETCH(double, viewMin);
        QFETCH(double, viewMax);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        PlotFixture f;
        f.scales.SAMPLE_WINDOW = 100;
        f.alreadyPlotting(FuncIndex::DcVolts, "V", pointsBefore);
        f.graph.setAxisRange(GraphAxis::X, viewMin, viewMax);
        f.plot(FuncIndex::DcVolts, 1, "V");
        QCOMPARE(f.graph.x.minimum, xMin);
        QCOMPARE(f.graph.x.maximum, xMax);
    }

    // After a restart in Cursor mode the cursors go back to mid-range with every value until the plot
    // holds 10 points, instead of staying on the first point, on the Y axis; a cursor the user drags
    // stays where it was put.
    void cursorsFollowMidRangeAfterARestart_data()
    {
        QTest::addColumn<QString>("restart");
        QTest::addColumn<int>("draggedAt");  // points plotted when the user drags cursor 1 to 0; 0: never
        QTest::newRow("Start") << "start" << 0;
        QTest::newRow("Clear memory") << "clear" << 0;
        QTest::newRow("function change") << "function" << 0;
        QTest::newRow("dragged after 3 points") << "start" << 3;
    }
    void cursorsFollowMidRangeAfterARestart()
    {
        QFETCH(QString, restart);
        QFETCH(int, draggedAt);
        PlotFixture f;
        f.alreadyPlotting(FuncIndex::DcVolts, "V", 40);
        f.mode.GRAPH_MODE = GraphMode::Cursor;
        f.graph.setCursorSnap(1, true);
        f.graph.setCursorSnap(2, true);
        FuncIndex function = FuncIndex::DcVolts;
        if (restart == QLatin1String("start"))
            restartGraphForRun(f.graph, f.plotter, f.scales, 1000);
        else if (restart == QLatin1String("clear"))
            clearGraphForClearMemory(f.graph, f.plotter, f.scales);
        else
            function = FuncIndex::Ohms;

        double settled = -1;
        for (int n = 1; n <= 14; ++n) {
            f.plot(function, n, "ohm");
            // std::round takes halves away from zero, so two points (0 to 1) put the cursor on 1,
            // and ten points (0 to 9) put it on 5, where it then stays.
            const double mid = std::round((n - 1) / 2.0);  // the X range is 0 .. n - 1
            if (n == kCursorsSettledPoints)
                settled = mid;
            const double expected1 = draggedAt && n > draggedAt ? 0 : n <= kCursorsSettledPoints ? mid : settled;
            // Dragging cursor 1 also freezes cursor 2, at the middle it had at that moment: after
            // 3 points that is round(2 / 2.0) = 1.
            const double expected2 = draggedAt && n > draggedAt   ? std::round((draggedAt - 1) / 2.0)
                                     : n <= kCursorsSettledPoints ? mid
                                                                  : settled;
            QCOMPARE(f.graph.cursorX(1), expected1);
            QCOMPARE(f.graph.cursorX(2), expected2);
            // The drag comes after this pass's checks, so its effect is expected only from the
            // next point on, hence n > draggedAt above.
            if (n == draggedAt) {
                f.graph.setCursorX(1, 0);
                readoutsAfterCursorMove(f.graph, f.plotter, f.reading, 1, 0, f.graph.cursorY(1));
            }
        }
    }

    void restartAfterPanLeftOfZero()
    {
        PlotFixture f;
        f.alreadyPlotting(FuncIndex::DcVolts, "V", 20);
        // The restart moves the X minimum to 0, which is above the old maximum of -10, so the
        // maximum can't be left until last without inverting the axis.
        f.graph.setAxisRange(GraphAxis::X, -20, -10);
        f.plot(FuncIndex::Ohms, 1, "ohm");
        QVERIFY(!f.graph.sawInvertedRange);
        QVERIFY(f.graph.x.automatic);
        QCOMPARE(f.graph.x.minimum, 0.0);
    }
};

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PlotSampleTest)
#include "plot_sample_test.moc"
