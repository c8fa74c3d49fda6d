/*
 * Checks a dial with named needles from two sides: the values and change signals it gives back,
 * and the pixels it paints. The value tests reach needles and scale ends by name through two
 * helpers, so both kinds go through the same steps. The picture tests grab dials that are never
 * shown and compare whole images, relying on equal state giving equal pixels. Each row builds its
 * own dials, so no state passes from one row to the next.
 */
#include "display/widgets/dial_widget.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vantrel;

namespace {

// "min" and "max" stand for the scale's ends, every other name for a needle.
void writeValue(DialWidget &dial, const QString &name, double value)
{
    if (name == "min")
        dial.setScaleMinimum(value);
    else if (name == "max")
        dial.setScaleMaximum(value);
    else
        dial.setNeedleValue(name, value);
}

double readValue(const DialWidget &dial, const QString &name)
{
    if (name == "min")
        return dial.scaleMinimum();
    if (name == "max")
        return dial.scaleMaximum();
    return dial.needleValue(name);
}

// The scale of -4.4 to 4.4 and the starting markers at 4 and -4 are the same in every picture, so
// two results can differ only through the named needle. A new dial for each call keeps earlier
// drawing out of the comparison.
QImage render(const QString &name, double value)
{
    DialWidget dial;
    dial.setScaleMinimum(-4.4);
    dial.setScaleMaximum(4.4);
    dial.setNeedleValue("Pointer-MAX", 4.0);
    dial.setNeedleValue("Pointer-MIN", -4.0);
    // Comes last because name may itself be one of the two markers: in the row "marker above", 8.8
    // has to replace the 4.0 set before.
    dial.setNeedleValue(name, value);
    return dial.grab().toImage();
}

}  // namespace

class DialWidgetTest : public QObject {
    Q_OBJECT
private slots:
    // The gauge timer writes every property on every tick: only a real change may cost a redraw.
    void redrawsOnlyOnChange_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"Pointer-1", "Pointer-MAX", "Pointer-MIN", "Pointer-FILLMAX", "Pointer-FILLMIN", "min", "max"})
            QTest::newRow(name) << QString(name);
    }
    void redrawsOnlyOnChange()
    {
        QFETCH(QString, name);
        DialWidget dial;
        // The spy counts only from here on, so it must be connected before the first write.
        QSignalSpy changed(&dial, &DialWidget::changed);
        // Counts as a change only because 3.5 differs from the starting value of each listed name;
        // one that already started at 3.5 would give 0 signals here.
        writeValue(dial, name, 3.5);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(readValue(dial, name), 3.5);
        writeValue(dial, name, 3.5);
        QCOMPARE(changed.count(), 1);
        writeValue(dial, name, -1200);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(readValue(dial, name), -1200.0);
        // NaN is unequal even to itself, so a setter comparing with a plain != would signal both
        // writes and end at 4. The expected 3 means the second NaN is recognised as no change.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        writeValue(dial, name, nan);
        writeValue(dial, name, nan);
        QCOMPARE(changed.count(), 3);
    }

    void unknownNeedleIsIgnored()
    {
        DialWidget dial;
        QSignalSpy changed(&dial, &DialWidget::changed);
        // Must stand before the call it covers. QtTest then swallows the warning, and fails the
        // test if this exact text never arrives.
        QTest::ignoreMessage(QtWarningMsg, "DialWidget: no needle named Pointer-2");
        dial.setNeedleValue("Pointer-2", 5);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(dial.needleValue("Pointer-2"), 0.0);
    }

    // Beyond the scale a needle rests on the arc's end, drawn exactly as one standing at the end.
    void needlesStopAtTheArcEnds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("beyond");
        QTest::addColumn<double>("end");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("reading above") << "Pointer-1" << 9.9 << 4.4;
        QTest::newRow("reading below") << "Pointer-1" << -1e9 << -4.4;
        QTest::newRow("reading infinite") << "Pointer-1" << inf << 4.4;
        // Ordered comparisons with NaN are all false, so the result of a clamp depends on how it
        // is written. This row fixes the outcome as the lower end.
        QTest::newRow("reading not a number") << "Pointer-1" << std::nan("") << -4.4;
        QTest::newRow("marker above") << "Pointer-MAX" << 8.8 << 4.4;
        QTest::newRow("fill below") << "Pointer-FILLMIN" << -inf << -4.4;
    }
    void needlesStopAtTheArcEnds()
    {
        QFETCH(QString, name);
        QFETCH(double, beyond);
        QFETCH(double, end);
        const QImage atEnd = render(name, end);
        QCOMPARE(render(name, beyond), atEnd);
        QVERIFY(render(name, end / 2) != atEnd);  // the needle really shows in the picture
    }

    // The scale is drawn once and kept; a dial that was drawn before its scale, size or font changed
    // shows what a dial drawn only after the change shows.
    void keptScaleFollowsItsChanges_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"ends", "inverted", "size", "font", "not a number"})
            QTest::newRow(change) << QString(change);
    }
    void keptScaleFollowsItsChanges()
    {
        QFETCH(QString, change);
        auto setUp = [](DialWidget &dial) {
            dial.resize(180, 110);
            dial.setScaleMinimum(-4.4);
            dial.setScaleMaximum(4.4);
            dial.setNeedleValue("Pointer-1", 1.3);
        };
        auto apply = [&change](DialWidget &dial) {
            if (change == "ends")
                dial.setScaleMaximum(44);
            else if (change == "inverted")
                dial.setScaleMinimum(8.8);
            else if (change == "size")
                dial.resize(240, 140);
            else if (change == "font")
                dial.setFont(QFont(QStringLiteral("DejaVu Serif")));
            else
                dial.setScaleMinimum(std::nan(""));
        };
        DialWidget drawnBefore;
        setUp(drawnBefore);
        // This first grab makes the dial draw its scale before the change. Without it both dials
        // would be drawn only after the change, and a stale scale could not be noticed.
        const QImage before = drawnBefore.grab().toImage();
        apply(drawnBefore);
        DialWidget drawnAfter;
        setUp(drawnAfter);
        // The same setup and change as for the other dial, but with no picture taken in between,
        // so this one serves as the reference.
        apply(drawnAfter);
        const QImage after = drawnAfter.grab().toImage();
        // Proves that the change is visible at all; otherwise a dial that went on showing its old
        // scale would pass the next comparison too.
        QVERIFY(after != before);
        QCOMPARE(drawnBefore.grab().toImage(), after);
    }

    // The gauge's range table gives 0..0 for functions without a gauge; no scale may break the drawing.
    void oddScalesStillDraw_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::newRow("empty") << 0.0 << 0.0;
        QTest::newRow("inverted") << 5.0 << -5.0;
        QTest::newRow("not a number") << std::nan("") << 4.4;
        QTest::newRow("huge") << -1e300 << 1e300;
    }
    // Only asks that a picture comes back, not how it looks. The span is 0 for the empty scale,
    // where dividing by it gives infinity or NaN, and -10 for the inverted one; the huge one spans
    // 2e300, still finite in a double. A needle and a fill are both set so that each is drawn on
    // such a scale.
    void oddScalesStillDraw()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        DialWidget dial;
        dial.setScaleMinimum(minimum);
        dial.setScaleMaximum(maximum);
        dial.setNeedleValue("Pointer-1", 1);
        dial.setNeedleValue("Pointer-FILLMAX", 1);
        QVERIFY(!dial.grab().isNull());
    }
};

// Widgets need a full QApplication, so the main without a GUI used for the plain calculation tests
// would not do here.
QTEST_MAIN(DialWidgetTest)
#include "dial_widget_test.moc"
