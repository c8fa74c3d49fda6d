#include "plot_fixture.h"

#include "graph/graph_restart.h"
#include "graph/sample_window.h"
#include "graph/zoom_history.h"

#include <QTest>

using namespace vantrel;

namespace {

// A run of `count` DC volt samples through PLOT_SAMPLE, with the sample window at selector `index`.
void run(PlotFixture &f, int count, int sampleIndex)
{
    restartGraphForRun(f.graph, f.plotter, f.scales, 1000);
    chooseSampleWindow(sampleIndex, f.graph, f.scales, f.mode);
    for (int i = 0; i < count; ++i)
        f.plot(FuncIndex::DcVolts, i % 7, "V");
}

AxisRange xRange(const FakeGraph &g)
{
    return {g.x.minimum, g.x.maximum};
}

}  // namespace

Q_DECLARE_METATYPE(AxisRange)

class ZoomHistoryTest : public QObject {
    Q_OBJECT
private slots:
    // The key under the pointer stays where it is; a turn back undoes a turn in exactly.
    void wheelZoomsAboutThePointer_data()
    {
        QTest::addColumn<double>("pointer");
        QTest::addColumn<double>("notches");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::newRow("in, pointer at the middle") << 50.0 << 1.0 << 10.0 << 90.0;
        QTest::newRow("in, pointer at the left end") << 0.0 << 1.0 << 0.0 << 80.0;
        QTest::newRow("in two notches at 25") << 25.0 << 2.0 << 9.0 << 73.0;
        QTest::newRow("out, pointer at the middle") << 50.0 << -1.0 << -12.5 << 112.5;
        QTest::newRow("pointer outside: the nearer end") << 300.0 << 1.0 << 20.0 << 100.0;
        QTest::newRow("half a notch of a fine wheel") << 50.0 << 0.5 << 5.278640450004204 << 94.7213595499958;
    }
    void wheelZoomsAboutThePointer()
    {
        QFETCH(double, pointer);
        QFETCH(double, notches);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        PlotFixture f;
        f.graph.setAxisRange(GraphAxis::X, 0, 100);
        ZoomHistory history;
        wheelZoom(f.graph, history, pointer, notches);
        QCOMPARE(f.graph.x.minimum, minimum);
        QCOMPARE(f.graph.x.maximum, maximum);
        QVERIFY(!f.graph.x.automatic);
        QCOMPARE(f.graph.y.minimum, 0.0);  // Y is left as it was
        QCOMPARE(f.graph.y.maximum, 10.0);
        QCOMPARE(int(history.views.size()), 1);
    }

    void wheelStopsAtTwoSamplesAcross()
    {
        PlotFixture f;
        f.graph.setAxisRange(GraphAxis::X, 0, 3);
        ZoomHistory history;
        wheelZoom(f.graph, history, 1, 5);
        QCOMPARE(f.graph.x.maximum - f.graph.x.minimum, kNarrowestWheelSpan);
        wheelZoom(f.graph, history, 1, 5);  // already at the narrowest: nothing to step back from
        QCOMPARE(int(history.views.size()), 1);
    }

    // Each zoom steps back on its own, newest first, box zooms and wheel zooms alike; at the end
    // there is nothing left and the view stays.
    void zoomsStepBackOneAtATime()
    {
        PlotFixture f;
        run(f, 60, 4);  // 100 samples: 0..100
        ZoomHistory history;
        const ZoomView window = currentView(f.graph);
        wheelZoom(f.graph, history, 50, 1);
        const ZoomView wheeled = currentView(f.graph);
        noteZoom(history, currentView(f.graph));  // a box zoom, as the widget notes it
        f.graph.setAxisRange(GraphAxis::X, 20, 30);
        f.graph.setAxisRange(GraphAxis::Y, 1, 2);

        QVERIFY(stepBackZoom(f.graph, history));
        QCOMPARE(currentView(f.graph), wheeled);
        QVERIFY(stepBackZoom(f.graph, history));
        QCOMPARE(currentView(f.graph), window);
        QVERIFY(!stepBackZoom(f.graph, history));
        QCOMPARE(currentView(f.graph), window);
    }

    // With AUTO the step back makes the X axis automatic again, fitted to the points there are now.
    void stepBackToAutomaticFitsTheNewPoints()
    {
        PlotFixture f;
        run(f, 40, 0);
        QVERIFY(f.graph.x.automatic);
        ZoomHistory history;
        wheelZoom(f.graph, history, 10, 3);
        QVERIFY(!f.graph.x.automatic);
        for (int i = 0; i < 5; ++i)
            f.plot(FuncIndex::DcVolts, 1, "V");
        QVERIFY(stepBackZoom(f.graph, history));
        QVERIFY(f.graph.x.automatic);
        QCOMPARE(xRange(f.graph), (AxisRange{0, 44}));
        f.plot(FuncIndex::DcVolts, 1, "V");
        QCOMPARE(xRange(f.graph), (AxisRange{0, 45}));
    }

    // A fixed sample window still rules: the next sample puts the window's span back.
    void aFixedWindowComesBackWithTheNextSample_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<AxisRange>("after");
        QTest::newRow("30 points") << 30 << AxisRange{0, 100};
        QTest::newRow("130 points") << 130 << AxisRange{30, 130};
    }
    void aFixedWindowComesBackWithTheNextSample()
    {
        QFETCH(int, points);
        QFETCH(AxisRange, after);
        PlotFixture f;
        run(f, points, 4);
        ZoomHistory history;
        wheelZoom(f.graph, history, f.graph.x.minimum + 10, 2);
        QVERIFY(f.graph.x.maximum - f.graph.x.minimum != 100);
        f.plot(FuncIndex::DcVolts, 1, "V");
        QCOMPARE(xRange(f.graph), after);
    }

    void onlyTheNewestViewsAreKept()
    {
        PlotFixture f;
        f.graph.setAxisRange(GraphAxis::X, 0, 1e12);
        ZoomHistory history;
        for (int i = 0; i < kZoomHistoryDepth + 5; ++i)
            wheelZoom(f.graph, history, 0, 1);
        QCOMPARE(int(history.views.size()), kZoomHistoryDepth);
        QCOMPARE(history.views.front().x.maximum, 1e12 * std::pow(kWheelZoomFactor, 5));
    }
};

QTEST_GUILESS_MAIN(ZoomHistoryTest)
#include "zoom_history_test.moc"
