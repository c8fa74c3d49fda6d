/*
 * Checks the texts that go with the two graph cursors and the switch between graph modes. The
 * tests work on a PlotFixture, which holds the graph, plotter, scales, reading and mode that the
 * functions under test share. A run is started first where times matter, because its period turns
 * sample distances into seconds; then points are added, the cursors placed and the read-outs asked
 * for. A read-out can be unset, meaning it is not to be written, and several tests check for that.
 */
#include "plot_fixture.h"

#include "graph/cursor_readouts.h"
#include "graph/graph_mode.h"
#include "graph/graph_restart.h"

#include <QTest>

using namespace vantrel;

Q_DECLARE_METATYPE(ReadoutForm)

namespace {

// Twelve samples logged two seconds apart, both cursors snapping, on samples 3 and 10.
void twoSecondRun(PlotFixture &f, double y3, double y10)
{
    // The run comes first because 2000 ms is the period the read-outs use: sample 3 is then at 6 s
    // and sample 10 at 20 s.
    restartGraphForRun(f.graph, f.plotter, f.scales, 2000);
    f.graph.appendValues(12);
    f.graph.points[3] = y3;
    f.graph.points[10] = y10;
    f.reading.BASE_UNIT = "V";
    for (int cursor : {1, 2})
        f.graph.setCursorSnap(cursor, true);
    f.graph.setCursorX(1, 3);
    f.graph.setCursorX(2, 10);
}

}  // namespace

class CursorReadoutsTest : public QObject {
    Q_OBJECT
private slots:
    void refresh_data()
    {
        QTest::addColumn<ReadoutForm>("form");
        QTest::addColumn<double>("y3");
        QTest::addColumn<double>("y10");
        QTest::addColumn<QString>("y1");
        QTest::addColumn<QString>("y2");
        QTest::addColumn<QString>("x1x2");
        QTest::addColumn<QString>("y1y2");
        // Magnitude drops the sign of both differences: 3 to 10 is seven samples of 2 s, 14s, and
        // 1.5 mV against 0.5 mV is 1.0 mV.
        QTest::newRow("magnitude") << ReadoutForm::Magnitude << 0.0015 << 0.0005 << "1.5mV"
                                   << "0.5mV"
                                   << "14s"
                                   << "1.0mV";
        // Per-sample takes cursor 1 minus cursor 2: (3 - 10) * 2 s = -14s, while 1.5 - 0.5 mV
        // stays positive.
        QTest::newRow("per-sample") << ReadoutForm::PerSample << 0.0015 << 0.0005 << "1.5mV"
                                    << "0.5mV"
                                    << "-14s"
                                    << "1.0mV";
        QTest::newRow("magnitude, cursor 1 lower") << ReadoutForm::Magnitude << 0.0005 << 0.0015 << "0.5mV"
                                                   << "1.5mV"
                                                   << "14s"
                                                   << "1.0mV";
        // With cursor 1 lower the Y difference turns negative as well: 0.5 - 1.5 = -1.0 mV.
        QTest::newRow("per-sample, cursor 1 lower") << ReadoutForm::PerSample << 0.0005 << 0.0015 << "0.5mV"
                                                    << "1.5mV"
                                                    << "-14s"
                                                    << "-1.0mV";
    }
    void refresh()
    {
        QFETCH(ReadoutForm, form);
        QFETCH(double, y3);
        QFETCH(double, y10);
        QFETCH(QString, y1);
        QFETCH(QString, y2);
        QFETCH(QString, x1x2);
        QFETCH(QString, y1y2);
        PlotFixture f;
        twoSecondRun(f, y3, y10);
        const CursorReadouts r = refreshReadouts(f.graph, f.plotter, f.reading, form);
        QCOMPARE(r.x1, QStringLiteral("6s"));
        QCOMPARE(r.x2, QStringLiteral("20s"));
        QCOMPARE(r.y1, y1);
        QCOMPARE(r.y2, y2);
        QCOMPARE(r.x1ToX2, x1x2);
        QCOMPARE(r.y1ToY2, y1y2);
    }

    void cursorMovedEvent()
    {
        PlotFixture f;
        twoSecondRun(f, 0.0005, 0.0015);
        // A move of cursor 2 reports its own X and Y and the two differences; the texts of cursor
        // 1 stay unset, since it did not move. The differences come unsigned here, 14s where the
        // per-sample form has -14s.
        const CursorReadouts r = readoutsAfterCursorMove(f.graph, f.plotter, f.reading, 2, 10, 0.0015);
        QVERIFY(!r.x1 && !r.y1);
        QCOMPARE(r.x2, QStringLiteral("20s"));
        QCOMPARE(r.y2, QStringLiteral("1.5mV"));
        QCOMPARE(r.x1ToX2, QStringLiteral("14s"));
        QCOMPARE(r.y1ToY2, QStringLiteral("1.0mV"));
    }

    void timeAndSpan_data()
    {
        QTest::addColumn<double>("samples");
        QTest::addColumn<double>("period");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("span");  // "" = not written
        QTest::newRow("1 s: sample numbers") << 7.0 << 1000.0 << "7s"
                                             << "7s";
        QTest::newRow("60 s") << 7.0 << 60000.0 << "420s"
                              << "420s";
        QTest::newRow("negative span") << -7.0 << 5000.0 << "-35s"
                                       << "-35s";
        QTest::newRow("rounded to whole seconds") << 0.4 << 1000.0 << "0s"
                                                  << "0s";
        // Minus 0.3 s rounds to zero and has to be written without a minus sign.
        QTest::newRow("just left of zero") << -0.3 << 1000.0 << "0s"
                                           << "0s";
        // 7 samples of 1500 ms are 10.5 s, rounded to 11s; the span for this period is left unset.
        QTest::newRow("period without a factor") << 7.0 << 1500.0 << "11s"
                                                 << "";
    }
    void timeAndSpan()
    {
        QFETCH(double, samples);
        QFETCH(double, period);
        QFETCH(QString, time);
        QFETCH(QString, span);
        QCOMPARE(timeText(samples, period), time);
        QCOMPARE(spanText(samples, period).value_or(QString()), span);
    }

    // The points on the graph stand the Start period apart, whatever the period menu says later.
    void readoutsUseThePeriodOfTheRun()
    {
        PlotFixture f;
        twoSecondRun(f, 0, 0);
        QCOMPARE(refreshReadouts(f.graph, f.plotter, f.reading, ReadoutForm::Magnitude).x1ToX2, QStringLiteral("14s"));
        // The new run brings its own period, 1500 ms, for which there is no span, so the text is
        // unset wherever the cursors stand.
        restartGraphForRun(f.graph, f.plotter, f.scales, 1500);
        QVERIFY(!refreshReadouts(f.graph, f.plotter, f.reading, ReadoutForm::Magnitude).x1ToX2);
    }

    void modeChange_data()
    {
        QTest::addColumn<GraphMode>("from");
        QTest::addColumn<GraphMode>("to");
        QTest::addColumn<bool>("cursorMode");
        QTest::newRow("Zoom to Cursor") << GraphMode::Zoom << GraphMode::Cursor << true;
        QTest::newRow("Cursor to Pan") << GraphMode::Cursor << GraphMode::Pan << false;
        QTest::newRow("Cursor to Zoom") << GraphMode::Cursor << GraphMode::Zoom << false;
    }
    void modeChange()
    {
        QFETCH(GraphMode, from);
        QFETCH(GraphMode, to);
        QFETCH(bool, cursorMode);
        PlotFixture f;
        f.graph.appendValues(11, 2.0);
        // Choosing Cursor mode has to put both cursors at the middle of this range, (2 + 8) / 2 =
        // 5.
        f.graph.setAxisRange(GraphAxis::X, 2, 8);
        f.mode.GRAPH_MODE = from;
        // Starts from the opposite visibility, so that leaving it untouched would fail the check
        // below.
        for (int cursor : {1, 2})
            f.graph.setCursorVisible(cursor, !cursorMode);

        const auto selection = chooseGraphMode(to, f.graph, f.mode, f.plotter, f.reading);
        QVERIFY(selection);
        QCOMPARE(f.mode.GRAPH_MODE, to);
        QCOMPARE(selection->tooltip, graphModeTooltip(to));
        QCOMPARE(selection->labelsEnabled, cursorMode);
        QCOMPARE(selection->readouts.has_value(), cursorMode);
        QCOMPARE(f.graph.mode, to);
        for (int cursor : {1, 2})
            QCOMPARE(f.graph.cursorVisible(cursor), cursorMode);
        if (cursorMode) {
            QCOMPARE(f.graph.cursorX(1), 5.0);
            QCOMPARE(f.graph.cursorX(2), 5.0);
            // Both cursors stand on 5, so the span is zero; this test sets no unit, so Y reads
            // plain 2.0.
            QCOMPARE(selection->readouts->x1ToX2, QStringLiteral("0s"));
            QCOMPARE(selection->readouts->y1, QStringLiteral("2.0"));
        }
    }

    void cursorSelectedTwiceChangesNothing()
    {
        PlotFixture f;
        f.graph.appendValues(11);
        QVERIFY(chooseGraphMode(GraphMode::Cursor, f.graph, f.mode, f.plotter, f.reading));
        f.graph.setCursorX(1, 3);
        f.graph.setCursorX(2, 9);
        // The second choice returns nothing and leaves the cursors at 3 and 9; centring them again
        // would lose the places set above.
        QVERIFY(!chooseGraphMode(GraphMode::Cursor, f.graph, f.mode, f.plotter, f.reading));
        QCOMPARE(f.graph.cursorX(1), 3.0);
        QCOMPARE(f.graph.cursorX(2), 9.0);
    }

    // The window scrolls past cursor 1; the next sample brings it back onto the X minimum
    // and refreshes the read-outs in their signed form.
    void cursorLeftOfTheRangeFollowsTheWindow()
    {
        PlotFixture f;
        restartGraphForRun(f.graph, f.plotter, f.scales, 2000);
        f.scales.SAMPLE_WINDOW = 10;
        // Samples 0 to 10 fill the window; the one plotted below is number 11 and moves it to
        // 1..11.
        f.alreadyPlotting(FuncIndex::DcVolts, "V", 11);
        f.graph.setAxisRange(GraphAxis::X, 0, 10);
        chooseGraphMode(GraphMode::Cursor, f.graph, f.mode, f.plotter, f.reading);
        f.graph.setCursorX(1, 0);
        f.graph.setCursorX(2, 10);

        const std::optional<CursorReadouts> r = f.plot(FuncIndex::DcVolts, 1, "V");
        QCOMPARE(f.graph.x.minimum, 1.0);
        QCOMPARE(f.graph.cursorX(1), 1.0);
        QCOMPARE(f.graph.cursorX(2), 10.0);
        QVERIFY(r);
        // Cursor 1 moves from 0 to 1, which is 2 s, and cursor 2 stays on 10: (1 - 10) * 2 s =
        // -18s.
        QCOMPARE(r->x1, QStringLiteral("2s"));
        QCOMPARE(r->x1ToX2, QStringLiteral("-18s"));
    }
};

QTEST_GUILESS_MAIN(CursorReadoutsTest)
#include "cursor_readouts_test.moc"
