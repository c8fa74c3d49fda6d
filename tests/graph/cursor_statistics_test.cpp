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

// A sample as the meter shows it: `count` digits of 10^step in `unit` (NaN count: a message).
struct Shown {
    double count;
    int step;
};

// The reading of DC volts showing `s`; the prefix and the point come from the step as on the meter:
// step -4 is milli with one decimal ("399.9" mV), -3 volts with three ("3.999" V).
void setShown(PlotFixture &f, const Shown &s, const QString &unit)
{
    const bool message = std::isnan(s.count);
    f.setReading(FuncIndex::DcVolts, message ? kStandIn : s.count, unit);
    f.reading.MSG_FLAG = message;
    if (message)
        return;
    const int prefixExponent = int(std::ceil(s.step / 3.0)) * 3;
    f.reading.PREFIX_FACTOR = std::pow(10.0, prefixExponent);
    f.reading.DP_DIVISOR = std::int16_t(std::lround(std::pow(10.0, prefixExponent - s.step)));
}

// A run at `periodMs` in Cursor mode, each sample plotted through PLOT_SAMPLE.
void cursorRun(PlotFixture &f, const QList<Shown> &samples, double periodMs, const QString &unit = "V")
{
    restartGraphForRun(f.graph, f.plotter, f.scales, periodMs);
    chooseGraphMode(GraphMode::Cursor, f.graph, f.mode, f.plotter, f.reading);
    for (const Shown &s : samples) {
        setShown(f, s, unit);
        PLOT_SAMPLE(f.graph, f.reading, f.run, f.plotter, f.scales, f.mode);
    }
}

QList<Shown> atStep(const QList<double> &counts, int step)
{
    QList<Shown> out;
    for (double c : counts)
        out.append({c, step});
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Shown)

class CursorStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QList<Shown>>("samples");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("periodMs");
        QTest::addColumn<int>("cursor1");
        QTest::addColumn<int>("cursor2");
        QTest::addColumn<QString>("text");
        const QList<Shown> ramp = atStep({10, 20, 30, 40, 50, 60}, -4);  // 1.0 mV to 6.0 mV in tenths
        QTest::newRow("rising, 2 s period")
            << ramp << "V" << 2000.0 << 0 << 4 << "Count: 5\nMin: 1.0mV\nMax: 5.0mV\nMean: 3.00mV\nRate: 0.5mV/s";
        QTest::newRow("cursor 2 left of cursor 1")
            << ramp << "V" << 2000.0 << 4 << 0 << "Count: 5\nMin: 1.0mV\nMax: 5.0mV\nMean: 3.00mV\nRate: 0.5mV/s";
        QTest::newRow("falling, 1 s period, the 4 V range")
            << atStep({4000, 3000, 1000, 2000}, -3) << "V" << 1000.0 << 0 << 3
            << "Count: 4\nMin: 1.000V\nMax: 4.000V\nMean: 2.5000V\nRate: -0.66667V/s";
        QTest::newRow("a mean between the digits")
            << atStep({2000, 2000, 2001}, -3) << "V" << 1000.0 << 0 << 2
            << "Count: 3\nMin: 2.000V\nMax: 2.001V\nMean: 2.0003V\nRate: 0.5mV/s";
        QTest::newRow("messages counted apart, rate between measured ends")
            << QList<Shown>{{kMessage, 0}, {1000, -3}, {kMessage, 0}, {3000, -3}, {kMessage, 0}} << "V" << 1000.0 << 0
            << 4 << "Count: 5 (3 messages)\nMin: 1.000V\nMax: 3.000V\nMean: 2.0000V\nRate: 1.0V/s";
        QTest::newRow("one message") << QList<Shown>{{100, -2}, {kMessage, 0}, {200, -2}} << "V" << 1000.0 << 0 << 2
                                     << "Count: 3 (1 message)\nMin: 1.00V\nMax: 2.00V\nMean: 1.500V\nRate: 0.5V/s";
        QTest::newRow("one sample: no rate")
            << ramp << "V" << 1000.0 << 2 << 2 << "Count: 1\nMin: 3.0mV\nMax: 3.0mV\nMean: 3.00mV";
        QTest::newRow("one measured among messages: no rate")
            << QList<Shown>{{kMessage, 0}, {-2000, -3}, {kMessage, 0}} << "V" << 1000.0 << 0 << 2
            << "Count: 3 (2 messages)\nMin: -2.000V\nMax: -2.000V\nMean: -2.0000V";
        QTest::newRow("messages only") << QList<Shown>{{kMessage, 0}, {kMessage, 0}} << "V" << 1000.0 << 0 << 1
                                       << "Count: 2 (2 messages)";
        // The meter changed range between the extremes: each is written as it was shown, the mean
        // one digit finer than the finer of them.
        QTest::newRow("autorange from 399.9 mV to 3.999 V")
            << QList<Shown>{{3999, -4}, {4000, -3}} << "V" << 1000.0 << 0 << 1
            << "Count: 2\nMin: 0.3999V\nMax: 4.000V\nMean: 2.19995V\nRate: 3.6001V/s";
        // Every range of the meter, from nano to mega: the prefix follows the value, the digits the step.
        QTest::newRow("40 nA range") << atStep({1234, 1236}, -11) << "A" << 1000.0 << 0 << 1
                                     << "Count: 2\nMin: 12.34nA\nMax: 12.36nA\nMean: 12.350nA\nRate: 20.0PA/s";
        QTest::newRow("4 uF range") << atStep({1500, 1500}, -9) << "F" << 1000.0 << 0 << 1
                                    << "Count: 2\nMin: 1.500uF\nMax: 1.500uF\nMean: 1.5000uF\nRate: 0.0F/s";
        QTest::newRow("400 mV range") << atStep({12, 15}, -4) << "V" << 1000.0 << 0 << 1
                                      << "Count: 2\nMin: 1.2mV\nMax: 1.5mV\nMean: 1.35mV\nRate: 0.3mV/s";
        QTest::newRow("400 V range") << atStep({2301, 2302}, -1) << "V" << 1000.0 << 0 << 1
                                     << "Count: 2\nMin: 230.1V\nMax: 230.2V\nMean: 230.15V\nRate: 0.1V/s";
        QTest::newRow("1000 V range, no decimals") << atStep({998, 999}, 0) << "V" << 1000.0 << 0 << 1
                                                   << "Count: 2\nMin: 998V\nMax: 999V\nMean: 998.5V\nRate: 1.0V/s";
        QTest::newRow("4 kohm range")
            << atStep({1000, 3999}, 0) << "OHM" << 1000.0 << 0 << 1
            << "Count: 2\nMin: 1.000KOHM\nMax: 3.999KOHM\nMean: 2.4995KOHM\nRate: 2.999KOHM/s";
        QTest::newRow("40 Mohm range")
            << atStep({3999, 4000}, 4) << "OHM" << 1000.0 << 0 << 1
            << "Count: 2\nMin: 39.99MOHM\nMax: 40.00MOHM\nMean: 39.995MOHM\nRate: 10.0KOHM/s";
    }
    void text()
    {
        QFETCH(QList<Shown>, samples);
        QFETCH(QString, unit);
        QFETCH(double, periodMs);
        QFETCH(int, cursor1);
        QFETCH(int, cursor2);
        QFETCH(QString, text);
        PlotFixture f;
        cursorRun(f, samples, periodMs, unit);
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
        QVERIFY(f.graph.cornerNote().startsWith("Count: 3\nMin: 1V\nMax: 3V\nMean: 2.0V"));

        f.plot(FuncIndex::DcVolts, 9,
               "V");  // the cursors stay on 0 and 2, but the sample is new: the note is written again
        QCOMPARE(f.graph.cornerNote(), cursorStatisticsText(f.graph, f.plotter, f.reading));
        f.graph.setCursorX(2, 3);
        f.plot(FuncIndex::DcVolts, 10, "V");
        QVERIFY(f.graph.cornerNote().startsWith("Count: 4\nMin: 1V\nMax: 9V"));

        chooseGraphMode(GraphMode::Pan, f.graph, f.mode, f.plotter, f.reading);
        QCOMPARE(f.graph.cornerNote(), QString());
        f.plot(FuncIndex::DcVolts, 11, "V");
        QCOMPARE(f.graph.cornerNote(), QString());
    }

    void anEmptiedPlotShowsNoFigures()
    {
        PlotFixture f;
        cursorRun(f, atStep({1, 2, 3}, 0), 1000);
        QVERIFY(!f.graph.cornerNote().isEmpty());
        clearGraphForClearMemory(f.graph, f.plotter, f.scales);
        QCOMPARE(f.graph.cornerNote(), QString());
        cursorRun(f, atStep({1, 2, 3}, 0), 1000);
        restartGraphForRun(f.graph, f.plotter, f.scales, 1000);
        QCOMPARE(f.graph.cornerNote(), QString());
    }
};

QTEST_GUILESS_MAIN(CursorStatisticsTest)
#include "cursor_statistics_test.moc"
