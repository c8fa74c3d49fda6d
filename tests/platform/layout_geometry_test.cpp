/*
 * Checks the window geometry in twips: where the panels go in a maximized window, and which
 * viewport and scroll bars a smaller one gets. The functions share a LayoutState. A maximized
 * layout records the content size there, and a restored layout measures its view against that
 * size, so the order of calls matters. resizeLayout picks between the two by window state, while
 * scrollMaximum and scrollOffset convert between twips and scroll bar units.
 */
#include "platform/layout_geometry.h"

#include <QTest>

using namespace vantrel;

Q_DECLARE_METATYPE(TwipRect)

namespace QTest {
// QCOMPARE prints a failed TwipRect through this specialization, for example as "0,1080 8000x252".
// Qt Test frees the returned text with delete[], hence qstrdup. It has to be declared before the
// first comparison that uses it.
template <> char *toString(const TwipRect &r)
{
    return qstrdup(QByteArray::number(r.left) + "," + QByteArray::number(r.top) + " " + QByteArray::number(r.width)
                   + "x" + QByteArray::number(r.height));
}
}  // namespace QTest

namespace {

// The edge is exclusive, left plus width with no 1 taken off as QRect::right() does, so a panel
// that fills its parent has an edge equal to the parent's width.
constexpr std::int32_t right(const TwipRect &r)
{
    return r.left + r.width;
}
constexpr std::int32_t bottom(const TwipRect &r)
{
    return r.top + r.height;
}

}  // namespace

class LayoutGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void aRestoredWindowFitsItsScreen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("full hd") << QRect(0, 0, 1920, 1040) << QRect(0, 0, 1536, 832);
        // The window keeps the area's top left corner and takes four fifths of its size, with
        // fractions cut off: 1217 gives 973.6 and so 973, 773 gives 618.4 and so 618.
        QTest::newRow("panel on the left, odd size") << QRect(64, 27, 1217, 773) << QRect(64, 27, 973, 618);
        QTest::newRow("nothing") << QRect(0, 0, 0, 0) << QRect(0, 0, 0, 0);
    }
    void aRestoredWindowFitsItsScreen()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, placed);
        QCOMPARE(restoredWindowGeometry(area), placed);
    }

    void maximizedPlacesEveryPanel()
    {
        LayoutState state;
        const MaximizedLayout m = maximizedLayout({19200, 13000}, state);
        QCOMPARE(state.FULL_WIDTH, 19200);
        QCOMPARE(state.FULL_HEIGHT, 13000);
        QCOMPARE(state.CONTENT_WIDTH, 19200);
        // The two rows at the top take 1080 twips, which leaves 11920 for the content.
        QCOMPARE(state.CONTENT_HEIGHT, 13000 - 1080);

        // The parentheses keep the macro from splitting its arguments at the commas inside the
        // braces.
        QCOMPARE(m.PIC_MAIN, (TwipRect{0, 0, 19200, 13000}));
        QCOMPARE(m.BUTTON_FRAME, (TwipRect{0, 0, 19200, 612}));
        // Neighbouring panels overlap by 12 twips: the button row ends at 612 and this one starts
        // at 600. The left column (2292 wide, next panel at 2280) and the live-reading strip (1452
        // high, next panel at 1440) do the same.
        QCOMPARE(m.MODE_FRAME, (TwipRect{0, 600, 19200, 492}));
        QCOMPARE(m.PIC_NORMAL, (TwipRect{0, 1080, 19200, 11920}));
        QCOMPARE(m.PIC_SCROLL, (TwipRect{0, 0, 19200, 11920}));
        QCOMPARE(m.MAIN_FRAME, (TwipRect{0, 0, 2292, 11920}));
        QCOMPARE(m.MEMORY_BAR, (TwipRect{360, 120, 1452, 1212}));
        QCOMPARE(m.DATA_LOG_TXT, (TwipRect{0, 1452, 2292, 11920 - 1452}));
        QCOMPARE(m.VIRTUAL_FRAME, (TwipRect{2280, 0, 19200 - 2280, 1452}));
        QCOMPARE(m.SCOPE_FRAME, (TwipRect{2280, 1440, 19200 - 2280, 11920 - 1440}));
        QCOMPARE(m.CURSOR_FRAME, (TwipRect{0, 0, 19200 - 2280, 492}));
        QCOMPARE(m.PIC_GRAPH, (TwipRect{0, 492, 19200 - 2280, 11920 - 1440 - 492}));
        QCOMPARE(m.GRAPH_CWGraph, (TwipRect{0, 0, m.PIC_GRAPH.width, m.PIC_GRAPH.height}));
        // The graph fills the area right of the left column and below the live-reading strip.
        QCOMPARE(right(m.SCOPE_FRAME), state.CONTENT_WIDTH);
        QCOMPARE(bottom(m.SCOPE_FRAME), state.CONTENT_HEIGHT);
        QVERIFY(!m.VScroll.visible && !m.HScroll.visible);
        QVERIFY(!m.VScroll.enabled && !m.HScroll.enabled);
    }

    // The strip is the window width less 2280. Once half of it holds the 3132 wide digit frame,
    // each frame is centred in its own half. At 8543 half is 3131.5, too little; at 8544 it is
    // 3132. At 12000 the halves are 4860, so the digits start at (4860 - 3132) / 2 = 864 and the
    // knob at 4860 + (4860 - 2532) / 2 = 6024.
    void liveReadingStripSwitchesToCentring_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("digitLeft");
        QTest::addColumn<int>("knobLeft");
        QTest::newRow("8543: side by side") << 8543 << 0 << 3132;
        QTest::newRow("5000: side by side") << 5000 << 0 << 3132;
        QTest::newRow("8544: centred, halves just fit") << 8544 << 0 << 3432;
        QTest::newRow("12000: centred") << 12000 << 864 << 6024;
        QTest::newRow("12002: quarter of an odd strip") << 12002 << 864 << 6026;  // 864.5 and 6025.5 to even
    }
    void liveReadingStripSwitchesToCentring()
    {
        QFETCH(int, width);
        QFETCH(int, digitLeft);
        QFETCH(int, knobLeft);
        LayoutState state;
        const MaximizedLayout m = maximizedLayout({width, 9000}, state);
        QCOMPARE(m.DIGIT_FRAME, (TwipRect{digitLeft, 0, 3132, 1452}));
        QCOMPARE(m.KNOB_ANALOG, (TwipRect{knobLeft, 0, 2532, 1452}));
    }

    // 1000 x 700 is less than both the 2280 twips left of the graph and the 1080 above the
    // content, so plain subtraction would go below zero; sizes must stop at 0.
    void tinyMaximizedWindowHasNoNegativeSizes()
    {
        LayoutState state;
        const MaximizedLayout m = maximizedLayout({1000, 700}, state);
        for (const TwipRect &r : {m.PIC_NORMAL, m.PIC_SCROLL, m.DATA_LOG_TXT, m.VIRTUAL_FRAME, m.SCOPE_FRAME,
                                  m.CURSOR_FRAME, m.PIC_GRAPH, m.GRAPH_CWGraph}) {
            QVERIFY(r.width >= 0);
            QVERIFY(r.height >= 0);
        }
        QCOMPARE(state.CONTENT_HEIGHT, 0);
    }

    // One unit is 200 twips, so the maximum is (content - view) / 200, and 0 when the content is
    // no larger than the view. An exact half goes to the even neighbour: 2500 / 200 = 12.5 gives
    // 12, but 2700 / 200 = 13.5 gives 14.
    void scrollMaximumRoundsHalvesToEven_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("maximum");
        QTest::newRow("12.26") << 7452 << 5000 << 12;
        QTest::newRow("12.5") << 7500 << 5000 << 12;
        QTest::newRow("13.5") << 7700 << 5000 << 14;
        QTest::newRow("0.5") << 5100 << 5000 << 0;
        QTest::newRow("1.5") << 5300 << 5000 << 2;
        QTest::newRow("12.51") << 7502 << 5000 << 13;
        QTest::newRow("equal") << 5000 << 5000 << 0;
        QTest::newRow("view larger") << 4000 << 5000 << 0;
        QTest::newRow("never maximized") << 0 << 5000 << 0;
        QTest::newRow("far beyond 16 bits") << 2000000 << 0 << 10000;
    }
    void scrollMaximumRoundsHalvesToEven()
    {
        QFETCH(int, content);
        QFETCH(int, view);
        QFETCH(int, maximum);
        QCOMPARE(scrollMaximum(content, view), maximum);
    }

    void restoredLayoutPlacesViewportAndBars_data()
    {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("clientHeight");
        QTest::addColumn<bool>("vBar");
        QTest::addColumn<bool>("hBar");
        QTest::addColumn<TwipRect>("viewport");
        // The content was laid out maximized at 19200 x 8532: content 19200 x 7452.
        QTest::newRow("smaller window") << 8000 << 6332 << true << true << TwipRect{0, 1080, 7748, 5000};
        // 1332 - 252 - 1080 leaves a view height of 0, so both bars go and the viewport takes
        // their space back: the full width of 8000 and 1332 - 1080 = 252 in height.
        QTest::newRow("view height 0") << 8000 << 1332 << false << false << TwipRect{0, 1080, 8000, 252};
        QTest::newRow("view height negative") << 8000 << 1200 << false << false << TwipRect{0, 1080, 8000, 120};
        QTest::newRow("below the selector row") << 8000 << 900 << false << false << TwipRect{0, 1080, 8000, 0};
        // The view width is 200 - 252 = -52, so the horizontal bar goes and the viewport also gets
        // the 252 twips at the bottom. The vertical bar depends on the height and stays.
        QTest::newRow("narrower than the bar") << 200 << 6332 << true << false << TwipRect{0, 1080, 0, 6332 - 1080};
    }
    void restoredLayoutPlacesViewportAndBars()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, clientHeight);
        QFETCH(bool, vBar);
        QFETCH(bool, hBar);
        QFETCH(TwipRect, viewport);
        LayoutState state;
        // Called only for its effect on state: restoredLayout takes the content size from there,
        // and without it there would be nothing to scroll.
        maximizedLayout({19200, 8532}, state);
        QCOMPARE(state.CONTENT_HEIGHT, 7452);

        const RestoredLayout r = restoredLayout({clientWidth, clientHeight}, state);
        // The state keeps the plain differences, which may be negative; only the viewport is held
        // at 0 or more.
        QCOMPARE(state.VIEW_WIDTH, clientWidth - 252);
        QCOMPARE(state.VIEW_HEIGHT, clientHeight - 252 - 1080);
        QCOMPARE(r.PIC_NORMAL, viewport);
        QCOMPARE(r.VScroll.visible, vBar);
        QCOMPARE(r.VScroll.enabled, vBar);
        QCOMPARE(r.HScroll.visible, hBar);
        QCOMPARE(r.HScroll.enabled, hBar);
        if (vBar) {
            QCOMPARE(r.VScroll.rect, (TwipRect{state.VIEW_WIDTH, 1080, 252, state.VIEW_HEIGHT}));
            QCOMPARE(r.VScroll.minimum, 0);
            QCOMPARE(r.VScroll.maximum, scrollMaximum(7452, state.VIEW_HEIGHT));
        }
        if (hBar) {
            QCOMPARE(r.HScroll.rect, (TwipRect{0, clientHeight - 252, state.VIEW_WIDTH, 252}));
            QCOMPARE(r.HScroll.maximum, scrollMaximum(19200, state.VIEW_WIDTH));
        }
        // The checks above use scrollMaximum itself, so this one compares with a fixed number:
        // (7452 - 5000) / 200 = 12.26, rounded to 12.
        if (QByteArray(QTest::currentDataTag()) == "smaller window")
            QCOMPARE(r.VScroll.maximum, 12);
    }

    // The calls share one state and build on each other. Minimizing leaves it untouched, the first
    // normal resize fills in the content size from the last size argument, and the next one finds
    // it there and skips that step. Maximizing lays the content out again from the actual client
    // size, 16000 and not 19200.
    void resizeFollowsTheWindowState()
    {
        LayoutState state;
        QVERIFY(!resizeLayout(WindowShowState::Minimized, {5000, 5000}, {19200, 8532}, state).maximized);
        QCOMPARE(state.CONTENT_WIDTH, 0);

        // Restored before it was ever maximized: the content still gets the maximized size.
        ResizeLayout first = resizeLayout(WindowShowState::Normal, {8000, 6332}, {19200, 8532}, state);
        QVERIFY(first.maximized && first.restored);
        QCOMPARE(state.CONTENT_HEIGHT, 7452);
        QCOMPARE(first.restored->VScroll.maximum, 12);

        ResizeLayout again = resizeLayout(WindowShowState::Normal, {9000, 6332}, {19200, 8532}, state);
        QVERIFY(!again.maximized && again.restored);

        ResizeLayout maximized = resizeLayout(WindowShowState::Maximized, {16000, 9000}, {19200, 8532}, state);
        QVERIFY(maximized.maximized && !maximized.restored);
        QCOMPARE(state.CONTENT_WIDTH, 16000);
        QVERIFY(!maximized.maximized->VScroll.visible && !maximized.maximized->HScroll.visible);
    }

    // The offset is negative because the content moves up or left as the value grows. 163 is the
    // last value whose offset fits in 16 bits, as 164 would need -32800; 200 shows that larger
    // ones must not wrap.
    void scrollOffsetIs200TwipsPerUnit_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("offset");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("12") << 12 << -2400;
        QTest::newRow("163") << 163 << -32600;
        QTest::newRow("past 16 bits") << 200 << -40000;
    }
    void scrollOffsetIs200TwipsPerUnit()
    {
        QFETCH(int, value);
        QFETCH(int, offset);
        QCOMPARE(scrollOffset(value), offset);
    }
};

QTEST_GUILESS_MAIN(LayoutGeometryTest)
#include "layout_geometry_test.moc"
