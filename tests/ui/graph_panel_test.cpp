// The graph as the main window wires it: read-out labels, cursor read-outs from live samples,
// Auto Zoom All, printing and the plot appearance items, each reached the way the user reaches it.
#include "graph/widgets/graph_widget.h"
#include "panel.h"
#include "pdf_pages.h"
#include "window_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <qcustomplot.h>

using namespace vantrel;

namespace {

// Sets the index before the signal, so a slot that reads currentIndex() already sees the new
// entry. In Qt, setCurrentIndex() does not emit activated(), which is kept for a choice made by
// the user, so it is emitted by hand here. Without it, a slot connected to activated() would not
// run.
void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// count points rising from offset by one per sample and falling back every period samples.
void appendSawtooth(GraphWidget &graph, int count, int period, int offset)
{
    // The remainder runs from 0 to period - 1, so the values span offset to offset + period - 1.
    // With 50, 10 and -3 the samples run from -3 to 6 and restart at -3 with sample 10.
    for (int i = 0; i < count; ++i)
        graph.appendValue(i % period + offset);
}

// One row per way to the command: its menu item and its button.
void commandRows(const char *menuItem, const char *button)
{
    // The column is named "command" because the test functions fetch it by that name; a different
    // spelling would make QFETCH fail when the row runs.
    QTest::addColumn<QString>("command");
    QTest::newRow("menu") << menuItem;
    QTest::newRow("button") << button;
}

// The menu is asked first and the button is the fallback, so a row reaches its button only if its
// name is not also that of a menu item. For "CMD_ZOOM" menuItem() has to return null before the
// button is clicked.
void runCommand(WindowRig &rig, const QString &command)
{
    if (QAction *item = rig.window->menuItem(command))
        item->trigger();
    else
        rig.window->button(command)->click();
}

}  // namespace

// Each test function builds its own WindowRig, so no selection, sample or zoom is carried from one
// row to the next. A slot ending in _data fills the rows for the slot of the same name, which runs
// once per row.
class GraphWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the object name of a caption label with that of its value label. The texts
    // are compared exactly, so a change of wording in the panel has to be made here too.
    void readOutLabels_data()
    {
        QTest::addColumn<QString>("captionLabel");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("valueLabel");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("X1") << "X1_LBL"
                            << "X1"
                            << "X1_VAL_LBL"
                            << "Cursor 1 - Sample No.";
        QTest::newRow("Y1") << "Y1_LBL"
                            << "Y1"
                            << "Y1_VAL_LBL"
                            << "Cursor 1 - Amplitude";
        QTest::newRow("X2") << "X2_LBL"
                            << "X2"
                            << "X2_VAL_LBL"
                            << "Cursor 2 - Sample No.";
        QTest::newRow("Y2") << "Y2_LBL"
                            << "Y2"
                            << "Y2_VAL_LBL"
                            << "Cursor 2 - Amplitude";
        QTest::newRow("X1-X2") << "X1_X2_LBL"
                               << "X1-X2"
                               << "X1_X2_VAL_LBL"
                               << "Time : Cursor 1 to Cursor 2";
        // The tooltip ends in a space, and QCOMPARE counts it: trimming it here or in the panel
        // alone makes this row fail.
        QTest::newRow("Y1-Y2") << "Y1_Y2_LBL"
                               << "Y1-Y2"
                               << "Y1_Y2_VAL_LBL"
                               << "Amplitude : Cursor 1 to Cursor 2 ";
    }
    void readOutLabels()
    {
        QFETCH(QString, captionLabel);
        QFETCH(QString, caption);
        QFETCH(QString, valueLabel);
        QFETCH(QString, tooltip);
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *cursorFrame = panel<QFrame>(w, "CURSOR_FRAME");
        auto *graphModeCombo = panel<QComboBox>(w, "GRAPH_MODE_COMBO");
        auto *captionWidget = findPanel<QLabel>(*cursorFrame, qPrintable(captionLabel));
        auto *valueWidget = findPanel<QLabel>(*cursorFrame, qPrintable(valueLabel));
        // Both lookups are checked before their first use, so a renamed label fails the row here
        // and does not crash it at the next line.
        QVERIFY(captionWidget && valueWidget);
        QCOMPARE(captionWidget->text(), caption);
        QCOMPARE(valueWidget->toolTip(), tooltip);

        const QList<QLabel *> both{captionWidget, valueWidget};
        for (QLabel *l : both)
            QVERIFY(!l->isEnabled());
        // Mode 2 is the entry that enables the read-outs and mode 0 disables them again, so both
        // directions of the change are seen.
        choose(graphModeCombo, 2);
        for (QLabel *l : both)
            QVERIFY(l->isEnabled());
        // The text is taken while the label is enabled and compared after the return to mode 0:
        // leaving the cursor mode greys the value but must not clear it.
        const QString shown = valueWidget->text();
        choose(graphModeCombo, 0);
        for (QLabel *l : both)
            QVERIFY(!l->isEnabled());
        QCOMPARE(valueWidget->text(), shown);
    }

    // Live samples refresh the read-outs; after Stop a new period in the menu does not rescale the
    // times of points that were logged at the run's own period (2 s here).
    void cursorReadOutsFollowTheSamplesOfTheRun()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        auto *x1Value = panel<QLabel>(w, "X1_VAL_LBL");
        auto *y1Value = panel<QLabel>(w, "Y1_VAL_LBL");
        w.chooseRate(2000);
        choose(panel<QComboBox>(w, "GRAPH_MODE_COMBO"), 2);
        w.START_ACQUISITION();
        rig.send(WindowRig::volts("1.500"));
        // The sample arrives through the event loop, which QTRY_COMPARE keeps running until the
        // position moves. BLOCK_POS stands one ahead of the points in the graph: 2 with one point,
        // 3 with two. The read-outs are compared only after that wait.
        QTRY_COMPARE(w.sampleBuffer().BLOCK_POS, std::int16_t(2));
        QCOMPARE(graph->pointCount(), 1);
        QCOMPARE(x1Value->text(), QStringLiteral("0s"));
        QCOMPARE(y1Value->text(), QStringLiteral("1.5V"));
        rig.send(WindowRig::volts("0.500"));
        // The run logs at a 2 s period, so this wait is given 8 s in place of the macro's default
        // of 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(w.sampleBuffer().BLOCK_POS, std::int16_t(3), 8000);
        QCOMPARE(graph->pointCount(), 2);
        w.STOP_ACQUISITION();

        // The rate goes from 2 s to 60 s with two points already logged. If the read-outs took the
        // period from the menu, cursor 2 on sample 1 would show a minute and not 2s.
        w.chooseRate(60000);
        // Both cursors followed mid-range onto the newest sample; drag cursor 1 back to the first.
        QCOMPARE(graph->cursorX(2), 1.0);
        // The signal is emitted with the position read back from the graph, so the window gets the
        // point on which the cursor now stands. Cursor 2 stays on sample 1, which gives the two
        // read-outs something to differ by.
        graph->setCursorX(1, 0);
        emit graph->cursorMoved(1, graph->cursorX(1), graph->cursorY(1));
        QCOMPARE(x1Value->text(), QStringLiteral("0s"));
        QCOMPARE(y1Value->text(), QStringLiteral("1.5V"));
        QCOMPARE(panel<QLabel>(w, "X2_VAL_LBL")->text(), QStringLiteral("2s"));
        QCOMPARE(panel<QLabel>(w, "X1_X2_VAL_LBL")->text(), QStringLiteral("2s"));
        // The first sample was 1.5 V and the second 0.5 V, so cursor 1 less cursor 2 gives 1.0V;
        // the time between them is one sample of 2 s.
        QCOMPARE(panel<QLabel>(w, "Y1_Y2_VAL_LBL")->text(), QStringLiteral("1.0V"));
    }

    void zoomAllFitsEverything_data() { commandRows("AUTO_ZOOM", "CMD_ZOOM"); }
    void zoomAllFitsEverything()
    {
        QFETCH(QString, command);
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *amplitudeCombo = panel<QComboBox>(w, "AMPLITUDE_COMBO");
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        auto *sampleCombo = panel<QComboBox>(w, "SAMPLE_COMBO");
        appendSawtooth(*graph, 50, 10, -3);
        // Both selectors are moved off entry 0 first, so that the checks for entry 0 at the end
        // show that the command put them back.
        choose(amplitudeCombo, 10);
        choose(sampleCombo, 1);

        runCommand(rig, command);
        // Fifty points have the keys 0 to 49, and a period of 10 from -3 gives the values -3 to 6.
        // The fit is expected to be exact, with no margin around the samples.
        QCOMPARE(graph->axisMinimum(GraphAxis::X), 0.0);
        QCOMPARE(graph->axisMaximum(GraphAxis::X), 49.0);
        QCOMPARE(graph->axisMinimum(GraphAxis::Y), -3.0);
        QCOMPARE(graph->axisMaximum(GraphAxis::Y), 6.0);
        QVERIFY(graph->axisAutomatic(GraphAxis::X));
        QVERIFY(graph->axisAutomatic(GraphAxis::Y));
        QCOMPARE(amplitudeCombo->currentIndex(), 0);
        QCOMPARE(amplitudeCombo->toolTip(),
                 QStringLiteral("Amplitude scale will automatically adjust to fit all samples"));
        QCOMPARE(sampleCombo->currentIndex(), 0);
    }

    // The wheel over the graph zooms X about the pointer; the menu item and the button beside the
    // selectors each step back one zoom; Auto Zoom All forgets them.
    void zoomBackStepsBackEachWheelZoom_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("menu") << false;
        QTest::newRow("button") << true;
    }
    void zoomBackStepsBackEachWheelZoom()
    {
        QFETCH(bool, byButton);
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        // The wheel position is worked out in pixels of the plot, so the window has to be shown
        // and exposed first; otherwise the plot may not have its final size.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        appendSawtooth(*graph, 101, 10, 0);
        graph->setAxisRange(GraphAxis::X, 0, 100);
        // The replot is done at once because coordToPixel() depends on the axis range and on the
        // layout of the plot, and wheelAt() uses it straight after.
        graph->plot()->replot(QCustomPlot::rpImmediateRefresh);
        // Sends one wheel notch (an angle delta of 120) at the pixel of the given key, halfway
        // down the plot. sendEvent() returns after the event is handled, so the new range can be
        // read on the next line.
        auto wheelAt = [&](double key) {
            const QPointF at(graph->plot()->xAxis->coordToPixel(key), graph->plot()->height() / 2.0);
            QWheelEvent wheel(at, graph->plot()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(graph->plot(), &wheel);
        };
        // The same name, zoomBack, finds a tool button in the panel and an item in the menu; the
        // row decides which of the two is used.
        auto back = [&] {
            if (byButton)
                panel<QToolButton>(w, "zoomBack")->click();
            else
                rig.item("zoomBack")->trigger();
        };
        wheelAt(50);
        const double span1 = graph->axisMaximum(GraphAxis::X) - graph->axisMinimum(GraphAxis::X);
        // One notch takes the span of 100 to about 80, a factor of 0.8. The tolerance of 1 allows
        // for the way through pixels and back.
        QVERIFY(std::abs(span1 - 80) < 1);
        wheelAt(50);
        QVERIFY(graph->axisMaximum(GraphAxis::X) - graph->axisMinimum(GraphAxis::X) < span1);
        // Two zooms were made, so the first step must give back exactly the span after the first
        // zoom, and the second the range of 0 to 100 set at the start.
        back();
        QCOMPARE(graph->axisMaximum(GraphAxis::X) - graph->axisMinimum(GraphAxis::X), span1);
        back();
        QCOMPARE(graph->axisMinimum(GraphAxis::X), 0.0);
        QCOMPARE(graph->axisMaximum(GraphAxis::X), 100.0);

        wheelAt(50);
        runCommand(rig, QStringLiteral("AUTO_ZOOM"));
        back();  // nothing left to step back to: all stays shown
        QCOMPARE(graph->axisMinimum(GraphAxis::X), 0.0);
        QCOMPARE(graph->axisMaximum(GraphAxis::X), 100.0);
        // The 101 points fit into 0 to 100, which is also the range set before the first zoom. The
        // two limits alone could not tell the fitted axis from that earlier range, so the
        // automatic state is checked as well.
        QVERIFY(graph->axisAutomatic(GraphAxis::X));
    }

    void printGoesThroughThePrintDialog_data() { commandRows("MENU_PRINT_GRAPH", "CMD_PRINT"); }
    void printGoesThroughThePrintDialog()
    {
        QFETCH(QString, command);
        WindowRig rig;
        MainWindow &w = *rig.window;
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        appendSawtooth(*graph, 200, 17, 0);
        // This one trigger switches the fill on. The check after printing then shows that the
        // menu's setting was put back and not a default.
        rig.item("FILL")->trigger();
        // The rig answers the print dialog from these fields, so they must be set before the
        // command runs: accepted, 3 copies, and a PDF in the rig's own folder.
        rig.dialogs.printAnswers = {true};
        rig.dialogs.printCopies = 3;
        rig.dialogs.printFile = rig.dir.filePath(QStringLiteral("graph.pdf"));

        runCommand(rig, command);
        QCOMPARE(rig.dialogs.prints.size(), 1);
        QVERIFY(!rig.dialogs.prints.first().allowSelection);
        QVERIFY(!rig.dialogs.prints.first().allowPrintToFile);
        QVERIFY(rig.dialogs.prints.first().allowCopies);
        // The graph takes one page and 3 copies were asked for, so the PDF must hold 3 pages.
        QCOMPARE(pdfPageCount(rig.dialogs.printFile), 3);
        QVERIFY(rig.dialogs.messages.isEmpty());
        // The screen appearance is back, with the fill the menu asks for.
        QVERIFY(graph->fillToBase());
        QCOMPARE(graph->colours().plotLine, Rgb(0x00FF00));
        QCOMPARE(graph->colours().background, Rgb(0x000000));
        QCOMPARE(graph->axisLabelFormat(GraphAxis::Y), QStringLiteral("#.###k"));
    }

    // Each row starts from WIDTH3, DOT and SSQUARE checked, so every click has to move a mark.
    void appearanceItemsDrawThePlot_data()
    {
        // A row names one item and the complete state expected after it. An item changes one of
        // the three properties, and the other two columns keep the starting values of width 3, Dot
        // and SolidSquare.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("width");
        QTest::addColumn<LineStyle>("line");
        QTest::addColumn<PointStyle>("point");
        for (int width = 0; width <= 5; ++width)
            QTest::addRow("WIDTH%d", width)
                << QStringLiteral("WIDTH%1").arg(width) << width << LineStyle::Dot << PointStyle::SolidSquare;
        const std::pair<const char *, LineStyle> lines[] = {
            {"SOLID", LineStyle::Solid}, {"STEP", LineStyle::Step},        {"DASH", LineStyle::Dash},
            {"DOT", LineStyle::Dot},     {"DASH_DOT", LineStyle::DashDot},
        };
        for (const auto &[name, style] : lines)
            QTest::newRow(name) << QString::fromLatin1(name) << 3 << style << PointStyle::SolidSquare;
        const std::pair<const char *, PointStyle> points[] = {
            {"NONE", PointStyle::None},
            {"ESQUARE", PointStyle::EmptySquare},
            {"SSQUARE", PointStyle::SolidSquare},
            {"EDIAMOND", PointStyle::EmptyDiamond},
            {"SDIAMOND", PointStyle::SolidDiamond},
            {"ASTERISK", PointStyle::Asterisk},
            {"CROSS", PointStyle::Cross},
        };
        for (const auto &[name, style] : points)
            QTest::newRow(name) << QString::fromLatin1(name) << 3 << LineStyle::Dot << style;
    }
    void appearanceItemsDrawThePlot()
    {
        QFETCH(QString, item);
        QFETCH(int, width);
        QFETCH(LineStyle, line);
        QFETCH(PointStyle, point);
        WindowRig rig;
        // The three starting items go through the menu as well, so the marks and the plot agree
        // before the row's own item is triggered.
        for (const char *start : {"WIDTH3", "DOT", "SSQUARE"})
            rig.item(start)->trigger();

        rig.window->menuItem(item)->trigger();
        const GraphWidget &graph = *panel<GraphWidget>(*rig.window, "GRAPH_CWGraph");
        // All three properties are compared for each item, so an item that also disturbed another
        // group would be noticed. The rows for WIDTH3, DOT and SSQUARE trigger an item already
        // chosen, which has to stay checked.
        QCOMPARE(graph.lineWidth(), width);
        QCOMPARE(graph.lineStyle(), line);
        QCOMPARE(graph.pointStyle(), point);
        QVERIFY(rig.window->menuItem(item)->isChecked());
    }

    void togglesDrawThePlot_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("FILL") << "FILL";
        QTest::newRow("Grid") << "Grid";
    }
    void togglesDrawThePlot()
    {
        QFETCH(QString, item);
        WindowRig rig;
        const GraphWidget &graph = *panel<GraphWidget>(*rig.window, "GRAPH_CWGraph");
        QAction *toggle = rig.window->menuItem(item);
        // The starting state is read and not assumed, so the test holds whichever way the item
        // starts. The loop then goes to the opposite state and back: from off, the expected values
        // are on and off.
        const bool before = toggle->isChecked();
        for (bool expected : {!before, before}) {
            toggle->trigger();
            QCOMPARE(toggle->isChecked(), expected);
            if (item == u"FILL") {
                QCOMPARE(graph.fillToBase(), expected);
            } else {
                // One menu item governs the grid of both axes, so X and Y must change together.
                QCOMPARE(graph.axisGridLines(GraphAxis::X), expected);
                QCOMPARE(graph.axisGridLines(GraphAxis::Y), expected);
            }
        }
    }
};

// QTEST_MAIN supplies main() with a QApplication, which widgets need. The .moc include has to
// follow because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(GraphWindowTest)
#include "graph_panel_test.moc"
