#include "plot_fixture.h"

#include "graph/cursor_readouts.h"
#include "graph/cursor_statistics.h"
#include "graph/graph_mode.h"
#include "graph/graph_restart.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vantrel;

namespace {

constexpr double kMessage = std::numeric_limits<double>::quiet_NaN();
// What the meter's message puts on the graph in place of a value: far above every real sample here.
constexpr double kStandIn = 9999;

// A run at `periodMs` in Cursor mode, each value plotted through PLOT_SAMPLE as DC volts (NaN: a message).
void cursorRun(PlotFixture &f, const QList<double> &values, double periodMs)
{
    restartGraphForRun(f.graph, f.plotter, f.scales, periodMs);
    chooseGraphMode(GraphMode::Cursor, f.graph, f.mode, f.plotter, f.reading);
    for (double v : values) {
        const bool message = std::isnan(v);
        f.setReading(FuncIndex::DcVolts, message ? kStandIn : v, QStringLiteral("V"));
        f.reading.MSG_FLAG = message;
        PLOT_SAMPLE(f.graph, f.reading, f.run, f.plotter, f.scales, f.mode);
    }
}

}  // namespace

class CursorStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("periodMs");
        QTest::addColumn<int>("cursor1");
        QTest::addColumn<int>("cursor2");
        QTest::addColumn<QString>("text");
        const QList<double> ramp{0.001, 0.002, 0.003, 0.004, 0.005, 0.006};
        QTest::newRow("rising, 2 s period")
            << ramp << 2000.0 << 0 << 4 << "Count: 5\nMin: 1.0mV\nMax: 5.0mV\nMean: 3.0mV\nRate: 0.5mV/s";
        QTest::newRow("cursor 2 left of cursor 1")
            << ramp << 2000.0 << 4 << 0 << "Count: 5\nMin: 1.0mV\nMax: 5.0mV\nMean: 3.0mV\nRate: 0.5mV/s";
        QTest::newRow("falling, 1 s period") << QList<double>{4, 3, 1, 2} << 1000.0 << 0 << 3
                                             << "Count: 4\nMin: 1.0V\nMax: 4.0V\nMean: 2.5V\nRate: -0.66667V/s";
        QTest::newRow("messages counted apart, rate between measured ends")
            << QList<double>{kMessage, 1, kMessage, 3, kMessage} << 1000.0 << 0 << 4
            << "Count: 5 (3 messages)\nMin: 1.0V\nMax: 3.0V\nMean: 2.0V\nRate: 1.0V/s";
        QTest::newRow("one message") << QList<double>{1, kMessage, 2} << 1000.0 << 0 << 2
                                     << "Count: 3 (1 message)\nMin: 1.0V\nMax: 2.0V\nMean: 1.5V\nRate: 0.5V/s";
        QTest::newRow("one sample: no rate")
            << ramp << 1000.0 << 2 << 2 << "Count: 1\nMin: 3.0mV\nMax: 3.0mV\nMean: 3.0mV";
        QTest::newRow("one measured among messages: no rate")
            << QList<double>{kMessage, -2, kMessage} << 1000.0 << 0 << 2
            << "Count: 3 (2 messages)\nMin: -2.0V\nMax: -2.0V\nMean: -2.0V";
        QTest::newRow("messages only") << QList<double>{kMessage, kMessage} << 1000.0 << 0 << 1
                                       << "Count: 2 (2 messages)";
    }
    void text()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, periodMs);
        QFETCH(int, cursor1);
        QFETCH(int, cursor2);
        QFETCH(QString, text);
        PlotFixture f;
        cursorRun(f, values, periodMs);
        f.graph.setCursorX(1, cursor1);
        f.graph.setCursorX(2, cursor2);
        QCOMPARE(cursorStatisticsText(f.graph, f.plotter, f.reading), text);
    }

    // The note is there only in Cursor mode, and follows each new sample and each drag.
    void followsTheModeTheSamplesAndTheCursors()
    {
        PlotFixture f;
        restartGraphForRun(f.graph, f.plotter, f.scales, 1000);
        for (double v : {1.0, 2.0, 3.0}) {
            f.plot(FuncIndex::DcVolts, v, "V");
            QCOMPARE(f.graph.cornerNote(), QString());
        }
        chooseGraphMode(GraphMode::Cursor, f.graph, f.mode, f.plotter, f.reading);
        QCOMPARE(f.graph.cornerNote(), cursorStatisticsText(f.graph, f.plotter, f.reading));
        QVERIFY(f.graph.cornerNote().startsWith("Count: 1\n"));

        f.graph.setCursorX(1, 0);
        f.graph.setCursorX(2, 2);
        readoutsAfterCursorMove(f.graph, f.plotter, f.reading, 2, 2, 3.0);
        QVERIFY(f.graph.cornerNote().startsWith("Count: 3\nMin: 1.0V\nMax: 3.0V\nMean: 2.0V"));

        f.plot(FuncIndex::DcVolts, 9,
               "V");  // the cursors stay on 0 and 2, but the sample is new: the note is written again
        QCOMPARE(f.graph.cornerNote(), cursorStatisticsText(f.graph, f.plotter, f.reading));
        f.graph.setCursorX(2, 3);
        f.plot(FuncIndex::DcVolts, 10, "V");
        QVERIFY(f.graph.cornerNote().startsWith("Count: 4\nMin: 1.0V\nMax: 9.0V"));

        chooseGraphMode(GraphMode::Pan, f.graph, f.mode, f.plotter, f.reading);
        QCOMPARE(f.graph.cornerNote(), QString());
        f.plot(FuncIndex::DcVolts, 11, "V");
        QCOMPARE(f.graph.cornerNote(), QString());
    }

    void anEmptiedPlotShowsNoFigures()
    {
        PlotFixture f;
        cursorRun(f, {1, 2, 3}, 1000);
        QVERIFY(!f.graph.cornerNote().isEmpty());
        clearGraphForClearMemory(f.graph, f.plotter, f.scales);
        QCOMPARE(f.graph.cornerNote(), QString());
        cursorRun(f, {1, 2, 3}, 1000);
        restartGraphForRun(f.graph, f.plotter, f.scales, 1000);
        QCOMPARE(f.graph.cornerNote(), QString());
    }
};

QTEST_GUILESS_MAIN(CursorStatisticsTest)
#include "cursor_statistics_test.moc"
