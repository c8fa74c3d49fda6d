/*
 * Checks the amplitude and sample selectors, the zoom-all action and the graph resets against the
 * axis ranges they produce. Apart from the entry lists, each test starts from a fresh PlotFixture,
 * which holds the graph, scales, plotter, reading and mode that the functions share. Choosing an
 * entry stores a range or window in the scales and sets the axes at once; samples plotted later
 * work from the stored values. Zero in AMPLITUDE_RANGE or SAMPLE_WINDOW means AUTO, so the order
 * of choosing and plotting matters in several tests.
 */
#include "plot_fixture.h"

#include "graph/amplitude_scale.h"
#include "graph/graph_mode.h"
#include "graph/graph_restart.h"
#include "graph/sample_window.h"
#include "graph/scale_selectors.h"
#include "graph/zoom_all.h"

#include <QTest>

using namespace vantrel;

class ScalesTest : public QObject {
    Q_OBJECT
private slots:
    // The position in a list is what the other functions take, so texts and values must stay in
    // step: amplitude entry 9 reads "0.4" and gives 0.4, entry 17 reads "40M" and gives 4e7. Entry
    // 0 is AUTO in both scale lists.
    void selectorEntries()
    {
        QCOMPARE(amplitudeEntries(),
                 QStringList({"AUTO Amplitude Scale", "4n", "40n", "400n", "4u", "40u", "400u", "4m", "40m", "0.4", "4",
                              "40", "400", "4K", "40K", "400K", "4M", "40M"}));
        QCOMPARE(sampleEntries(), QStringList({"AUTO Sample Scale", "10 samples", "20 samples", "50 samples",
                                               "100 samples", "200 samples", "500 samples", "1000 samples"}));
        QCOMPARE(graphModeEntries(), QStringList({"Zoom", "Pan", "Cursor"}));
        QCOMPARE(amplitudeRange(1), 4e-9);
        QCOMPARE(amplitudeRange(9), 0.4);
        QCOMPARE(amplitudeRange(17), 4e7);
        QCOMPARE(sampleWindow(7), std::int16_t(1000));
        QCOMPARE(amplitudeTooltip(17), QStringLiteral("Manual amplitude range"));
        QCOMPARE(sampleTooltip(0), QStringLiteral("Time scale will automatically adjust to fit all samples"));
        QCOMPARE(graphModeTooltip(GraphMode::Pan),
                 QStringLiteral("Pressing the mouse button and drag along the graph will pan "
                                "the whole screen to any direction you want"));
    }

    // An emptied combo box reports index -1; nothing may change.
    void indexThatIsNoEntry()
    {
        PlotFixture f;
        // Both settings start away from zero, so an invalid index mistaken for AUTO would show.
        // The upper cases are one past the end: 18 amplitude entries end at index 17, three modes
        // at 2.
        f.scales.AMPLITUDE_RANGE = 4;
        f.scales.SAMPLE_WINDOW = 10;
        QVERIFY(!chooseAmplitudeScale(-1, f.graph, f.scales, f.plotter, f.reading));
        QVERIFY(!chooseAmplitudeScale(18, f.graph, f.scales, f.plotter, f.reading));
        QVERIFY(!chooseSampleWindow(-1, f.graph, f.scales, f.mode));
        QVERIFY(!graphModeAt(-1));
        QVERIFY(!graphModeAt(3));
        QCOMPARE(f.scales.AMPLITUDE_RANGE, 4.0);
        QCOMPARE(f.scales.SAMPLE_WINDOW, std::int16_t(10));
        QCOMPARE(f.mode.GRAPH_MODE, GraphMode::Zoom);
    }

    void autoBeforeAnyValue_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<double>("yMin");
        QTest::newRow("ohm") << 4 << 0.0;
        QTest::newRow("DC volts") << 0 << -40000000.0;
    }
    void autoBeforeAnyValue()
    {
        QFETCH(int, function);
        QFETCH(double, yMin);
        PlotFixture f;
        // A reading is present but nothing has been plotted, so AUTO has no extremes to fit and
        // falls back to the full range. The function then decides the lower end: 0 for ohm, -4e7
        // for DC volts.
        f.setReading(FuncIndex(function), 0, "V");
        QCOMPARE(chooseAmplitudeScale(0, f.graph, f.scales, f.plotter, f.reading),
                 QStringLiteral("Amplitude scale will automatically adjust to fit all samples"));
        QCOMPARE(f.graph.y.minimum, yMin);
        QCOMPARE(f.graph.y.maximum, 40000000.0);
        QCOMPARE(f.graph.x.minimum, 0.0);
        QCOMPARE(f.graph.x.maximum, 10.0);
        // Both axes change, yet the choice may cost only one redraw.
        QCOMPARE(f.graph.redraws, 1);
    }

    void manualRange_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("rel");
        QTest::addColumn<double>("yMin");
        QTest::newRow("AC volts") << 1 << false << 0.0;
        QTest::newRow("DC volts") << 0 << false << -4.0;
        QTest::newRow("AC volts in REL") << 1 << true << -4.0;
    }
    // Entry 10 is the range 4. The lower end is -4 where values can be negative, which is DC volts
    // or any reading with REL on, as the two AC rows show; otherwise it is 0.
    void manualRange()
    {
        QFETCH(int, function);
        QFETCH(bool, rel);
        QFETCH(double, yMin);
        PlotFixture f;
        f.setReading(FuncIndex(function), 1.5, "V");
        f.reading.REL_ON = rel;
        QCOMPARE(chooseAmplitudeScale(10, f.graph, f.scales, f.plotter, f.reading),
                 QStringLiteral("Manual amplitude range"));
        QCOMPARE(f.scales.AMPLITUDE_RANGE, 4.0);
        QCOMPARE(f.graph.y.minimum, yMin);
        QCOMPARE(f.graph.y.maximum, 4.0);

        // Every plotted value re-applies the manual range.
        f.graph.setAxisRange(GraphAxis::Y, 1, 2);  // a zoom
        // A zoom on the Y axis lasts only until the next sample while a manual range is chosen: 1
        // to 2 goes back to yMin to 4.
        PLOT_SAMPLE(f.graph, f.reading, f.run, f.plotter, f.scales, f.mode);
        QCOMPARE(f.graph.y.minimum, yMin);
        QCOMPARE(f.graph.y.maximum, 4.0);
    }

    void manualThenAutoShowsTheKeptRange()
    {
        PlotFixture f;
        // The manual range is chosen before anything is plotted, so 10 and 12 arrive while the
        // axis shows -4 to 4. Their extremes must be tracked all the same for AUTO to use later.
        chooseAmplitudeScale(10, f.graph, f.scales, f.plotter, f.reading);
        f.plot(FuncIndex::DcVolts, 10, "V");
        f.plot(FuncIndex::DcVolts, 12, "V");
        QCOMPARE(f.graph.y.minimum, -4.0);
        // Choosing AUTO amplitude writes the X range as well, so the values from before are kept
        // to show that it writes the same ones back.
        const double xMin = f.graph.x.minimum;
        const double xMax = f.graph.x.maximum;

        chooseAmplitudeScale(0, f.graph, f.scales, f.plotter, f.reading);
        // The expected limits are the extremes widened by a fifth: 10 * 0.8 = 8 and 12 * 1.2 =
        // 14.4.
        QCOMPARE(f.graph.y.minimum, 8.0);
        QCOMPARE(f.graph.y.maximum, 14.4);
        QCOMPARE(f.graph.x.minimum, xMin);
        QCOMPARE(f.graph.x.maximum, xMax);
    }

    // Going back to AUTO writes the X range; without a sample window the chart must still fit all
    // samples afterwards instead of scrolling a fixed span.
    void autoKeepsFittingAllSamples()
    {
        PlotFixture f;
        for (int i = 0; i < 6; ++i)
            f.plot(FuncIndex::DcVolts, i, "V");
        chooseAmplitudeScale(10, f.graph, f.scales, f.plotter, f.reading);
        chooseAmplitudeScale(0, f.graph, f.scales, f.plotter, f.reading);
        QVERIFY(f.graph.x.automatic);
        // The seventh sample has key 6. An X axis left fixed by the switch to AUTO would not end
        // up at exactly 0 to 6.
        f.plot(FuncIndex::DcVolts, 6, "V");
        QCOMPARE(f.graph.x.minimum, 0.0);
        QCOMPARE(f.graph.x.maximum, 6.0);

        // With a sample window, AUTO amplitude leaves the X axis fixed.
        f.scales.SAMPLE_WINDOW = 10;
        // The window was written to the field alone, so the graph learns of it only through this
        // call.
        chooseAmplitudeScale(0, f.graph, f.scales, f.plotter, f.reading);
        QVERIFY(!f.graph.x.automatic);
    }

    void sampleWindowFromTheCurrentStart()
    {
        PlotFixture f;
        f.graph.appendValues(60);
        // The window starts at a whole sample: 37.4 becomes 37, and 100 samples on from there is
        // 137. AUTO afterwards ignores that start and covers all 60 points, keys 0 to 59.
        f.graph.setAxisRange(GraphAxis::X, 37.4, 60);
        QCOMPARE(chooseSampleWindow(4, f.graph, f.scales, f.mode), QStringLiteral("Manual Time scale"));
        QCOMPARE(f.scales.SAMPLE_WINDOW, std::int16_t(100));
        QCOMPARE(f.graph.x.minimum, 37.0);
        QCOMPARE(f.graph.x.maximum, 137.0);

        QCOMPARE(chooseSampleWindow(0, f.graph, f.scales, f.mode),
                 QStringLiteral("Time scale will automatically adjust to fit all samples"));
        QCOMPARE(f.scales.SAMPLE_WINDOW, std::int16_t(0));
        QVERIFY(f.graph.x.automatic);
        QCOMPARE(f.graph.x.minimum, 0.0);
        QCOMPARE(f.graph.x.maximum, 59.0);
    }

    void sampleWindowClampsCursorsInCursorMode()
    {
        PlotFixture f;
        f.graph.appendValues(60);
        f.graph.setAxisRange(GraphAxis::X, 0, 59);
        f.mode.GRAPH_MODE = GraphMode::Cursor;
        f.graph.setCursorSnap(1, true);
        f.graph.setCursorSnap(2, true);
        f.graph.setCursorX(1, 50);
        f.graph.setCursorX(2, 5);
        // Entry 1 is 10 samples, so X becomes 0 to 10. The cursor at 50 is pulled in to the edge
        // at 10, while the one at 5 is already inside and stays.
        chooseSampleWindow(1, f.graph, f.scales, f.mode);
        QCOMPARE(f.graph.cursorX(1), 10.0);
        QCOMPARE(f.graph.cursorX(2), 5.0);
    }

    void zoomAll()
    {
        PlotFixture f;
        for (double value : {2.0, -3.0, 7.0})
            f.plot(FuncIndex::DcVolts, value, "V");
        chooseAmplitudeScale(10, f.graph, f.scales, f.plotter, f.reading);
        chooseSampleWindow(1, f.graph, f.scales, f.mode);

        // Both scales are manual at this point, so each AUTO result below is the work of this
        // call. It returns what the two selectors must now show, since it works on the graph and
        // scales alone.
        const ScaleSelectorsShown shown = ZOOM_ALL(f.graph, f.scales);
        QCOMPARE(shown.amplitudeIndex, 0);
        QCOMPARE(shown.sampleIndex, 0);
        QCOMPARE(shown.amplitudeTooltip, amplitudeTooltip(0));
        QCOMPARE(shown.sampleTooltip, sampleTooltip(0));
        QCOMPARE(f.scales.AMPLITUDE_RANGE, 0.0);
        QCOMPARE(f.scales.SAMPLE_WINDOW, std::int16_t(0));
        QVERIFY(f.graph.x.automatic);
        QVERIFY(f.graph.y.automatic);
        QCOMPARE(f.graph.x.maximum, 2.0);
        // The Y limits are the exact extremes of 2, -3 and 7, without the extra fifth that AUTO
        // amplitude adds in manualThenAutoShowsTheKeptRange.
        QCOMPARE(f.graph.y.minimum, -3.0);
        QCOMPARE(f.graph.y.maximum, 7.0);
    }

    void startAndClearMemoryResetTheXAxis_data()
    {
        QTest::addColumn<bool>("clearMemory");
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<double>("xMax");
        // Without a window, only the lower end moves, from 12 to 0, and the upper end stays at the
        // 50 set in the test. With a window, its length becomes the upper end and the axis is
        // fixed.
        QTest::newRow("Start, no window") << false << 0 << true << 50.0;
        QTest::newRow("Start, 100 samples") << false << 100 << false << 100.0;
        QTest::newRow("Clear memory, no window") << true << 0 << true << 50.0;
        QTest::newRow("Clear memory, 20 samples") << true << 20 << false << 20.0;
    }
    void startAndClearMemoryResetTheXAxis()
    {
        QFETCH(bool, clearMemory);
        QFETCH(int, window);
        QFETCH(bool, automatic);
        QFETCH(double, xMax);
        PlotFixture f;
        f.alreadyPlotting(FuncIndex::DcVolts, "V", 30);
        f.graph.setAxisRange(GraphAxis::X, 12, 50);
        f.scales.SAMPLE_WINDOW = std::int16_t(window);
        if (clearMemory)
            clearGraphForClearMemory(f.graph, f.plotter, f.scales);
        else
            restartGraphForRun(f.graph, f.plotter, f.scales, 5000);
        QCOMPARE(f.graph.points.size(), 0);
        QCOMPARE(f.graph.x.minimum, 0.0);
        QCOMPARE(f.graph.x.maximum, xMax);
        QCOMPARE(f.graph.x.automatic, automatic);
        // The two paths differ here: Clear memory marks the graph as empty and the period reads
        // 1000, while Start leaves the mark off and stores the 5000 it was given.
        QCOMPARE(f.plotter.GRAPH_EMPTY, clearMemory);
        QCOMPARE(f.plotter.plottedPeriodMs, clearMemory ? 1000.0 : 5000.0);
    }
};

// This main creates no GUI application, so a test added here must not build widgets.
QTEST_GUILESS_MAIN(ScalesTest)
#include "scales_test.moc"
