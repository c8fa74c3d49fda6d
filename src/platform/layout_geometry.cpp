/*
 * Computes panel rectangles in twips from a client size, mostly deriving each position from the
 * rectangle before it, so the order of statements matters. The maximized layout records the
 * content size in the shared LayoutState, and the restored layout reads it for its scroll ranges,
 * so a maximized layout has to come first. resizeLayout keeps that order for a window that starts
 * out restored. No widget is touched; the results go back as plain values.
 */
#include "platform/layout_geometry.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

std::int32_t nonNegative(std::int32_t value)
{
    return std::max<std::int32_t>(value, 0);
}

// Where the viewport starts: below the selector row, which overlaps the button row.
std::int32_t viewportTop(const LayoutDesign &d)
{
    // With the default design this is 612 - 12 + 492 - 12 = 1080 twips. It must agree with T in
    // maximizedLayout, or the viewport would jump between the two window states.
    return d.buttonFrameHeight - d.overlap + d.modeFrameHeight - d.overlap;
}

}  // namespace

MaximizedLayout maximizedLayout(TwipSize client, LayoutState &state, const LayoutDesign &d)
{
    MaximizedLayout m;

    m.PIC_MAIN = {0, 0, nonNegative(client.width), nonNegative(client.height)};
    // Recorded after clamping, so a client area without any size leaves both at 0, which
    // resizeLayout takes as not laid out yet.
    state.FULL_HEIGHT = m.PIC_MAIN.height;
    state.FULL_WIDTH = m.PIC_MAIN.width;
    const std::int32_t W = state.FULL_WIDTH;
    const std::int32_t H = state.FULL_HEIGHT;

    m.BUTTON_FRAME = {0, 0, W, d.buttonFrameHeight};
    m.MODE_FRAME = {0, m.BUTTON_FRAME.height - d.overlap, W, d.modeFrameHeight};
    const std::int32_t T = m.MODE_FRAME.top + m.MODE_FRAME.height - d.overlap;
    m.PIC_NORMAL = {0, T, W, nonNegative(H - T)};
    m.PIC_SCROLL = {0, 0, m.PIC_NORMAL.width, m.PIC_NORMAL.height};
    state.CONTENT_WIDTH = W;
    state.CONTENT_HEIGHT = m.PIC_SCROLL.height;

    m.MAIN_FRAME = {0, 0, d.mainFrameWidth, m.PIC_SCROLL.height};
    m.MEMORY_BAR = d.memoryBar;
    const std::int32_t logTop = m.MEMORY_BAR.top + m.MEMORY_BAR.height + d.memoryBarGap;
    m.DATA_LOG_TXT = {0, logTop, d.mainFrameWidth, nonNegative(m.MAIN_FRAME.height - logTop)};

    const std::int32_t L = m.MAIN_FRAME.left + m.MAIN_FRAME.width - d.overlap;
    m.VIRTUAL_FRAME = {L, 0, nonNegative(W - L), d.virtualFrameHeight};
    const std::int32_t V = m.VIRTUAL_FRAME.width;
    const std::int32_t D = d.digitFrameWidth;
    const std::int32_t K = d.knobWidth;
    // A narrow strip puts the LCD at its left edge with the gauge right after it; a wide one centres each
    // in its half (the switch is at a window of 8544 twips).
    if (V / 2.0 < D) {
        m.DIGIT_FRAME = {0, 0, D, d.virtualFrameHeight};
        m.KNOB_ANALOG = {D, 0, K, d.virtualFrameHeight};
    } else {
        // At a window of 8544 the strip is 6264 wide, so the LCD lands at 1566 - 1566 = 0 and the
        // gauge at 4698 - 1266 = 3432.
        m.DIGIT_FRAME = {roundHalfEven(V / 4.0 - D / 2.0), 0, D, d.virtualFrameHeight};
        m.KNOB_ANALOG = {roundHalfEven(3.0 * V / 4.0 - K / 2.0), 0, K, d.virtualFrameHeight};
    }

    const std::int32_t S = m.VIRTUAL_FRAME.top + m.VIRTUAL_FRAME.height - d.overlap;
    m.SCOPE_FRAME = {L, S, nonNegative(state.CONTENT_WIDTH - L), nonNegative(state.CONTENT_HEIGHT - S)};
    m.CURSOR_FRAME = {0, 0, m.SCOPE_FRAME.width, d.cursorFrameHeight};
    // The graph sits right under the read-outs, without overlap.
    const std::int32_t graphTop = m.CURSOR_FRAME.top + m.CURSOR_FRAME.height;
    m.PIC_GRAPH = {0, graphTop, m.SCOPE_FRAME.width, nonNegative(m.SCOPE_FRAME.height - graphTop)};
    m.GRAPH_CWGraph = {0, 0, m.PIC_GRAPH.width, m.PIC_GRAPH.height};
    return m;
}

RestoredLayout restoredLayout(TwipSize client, LayoutState &state, const LayoutDesign &d)
{
    RestoredLayout r;
    const std::int32_t clientWidth = client.width;
    const std::int32_t clientHeight = client.height;
    const std::int32_t top = viewportTop(d);
    state.VIEW_WIDTH = clientWidth - d.vScrollWidth;
    state.VIEW_HEIGHT = clientHeight - d.hScrollHeight - top;

    r.PIC_NORMAL.left = 0;
    r.PIC_NORMAL.top = top;

    // Without height for a view both bars are hidden, and the viewport takes the full client width
    // because no vertical bar needs room.
    if (state.VIEW_HEIGHT < 1) {
        r.VScroll = {};
        r.PIC_NORMAL.width = nonNegative(clientWidth);
    } else {
        r.VScroll.visible = r.VScroll.enabled = true;
        r.VScroll.rect = {state.VIEW_WIDTH, top, d.vScrollWidth, state.VIEW_HEIGHT};
        r.VScroll.maximum = scrollMaximum(state.CONTENT_HEIGHT, state.VIEW_HEIGHT);
        r.PIC_NORMAL.width = nonNegative(state.VIEW_WIDTH);
    }

    // The horizontal bar needs both sizes positive. With height but no width only the vertical bar
    // shows, and the viewport reaches down to the bottom of the client area.
    if (state.VIEW_HEIGHT > 0 && state.VIEW_WIDTH > 0) {
        r.HScroll.visible = r.HScroll.enabled = true;
        r.HScroll.rect = {0, clientHeight - d.hScrollHeight, state.VIEW_WIDTH, d.hScrollHeight};
        r.HScroll.maximum = scrollMaximum(state.CONTENT_WIDTH, state.VIEW_WIDTH);
        r.PIC_NORMAL.height = state.VIEW_HEIGHT;
    } else {
        r.HScroll = {};
        r.PIC_NORMAL.height = nonNegative(clientHeight - top);
    }
    return r;
}

ResizeLayout resizeLayout(WindowShowState show, TwipSize client, TwipSize maximizedClient, LayoutState &state,
                          const LayoutDesign &design)
{
    ResizeLayout out;
    switch (show) {
    case WindowShowState::Minimized:
        break;
    case WindowShowState::Maximized:
        out.maximized = maximizedLayout(client, state, design);
        break;
    case WindowShowState::Normal:
        // The extra pass fills CONTENT_*, which restoredLayout reads next, so the two calls cannot
        // be swapped.
        if (state.FULL_WIDTH == 0 && state.FULL_HEIGHT == 0)
            out.maximized = maximizedLayout(maximizedClient, state, design);
        out.restored = restoredLayout(client, state, design);
        break;
    }
    return out;
}

std::int32_t scrollMaximum(std::int32_t content, std::int32_t view)
{
    // Widened to 64 bits before subtracting, since a large content less a negative view could
    // overflow 32 bits.
    const std::int64_t difference = std::int64_t(content) - view;
    if (difference <= 0)
        return 0;
    // Integer arithmetic, so that an exact half is seen as one.
    const std::int64_t units = difference / kScrollUnitTwips;
    const std::int64_t rest = difference % kScrollUnitTwips;
    // A difference of 500 gives 2 units and an exact half, and 2 is even, so the result is 2; 700
    // gives 3 and a half, so 4.
    const bool up = 2 * rest > kScrollUnitTwips || (2 * rest == kScrollUnitTwips && units % 2 == 1);
    return static_cast<std::int32_t>(units + (up ? 1 : 0));
}

QRect restoredWindowGeometry(const QRect &availableArea)
{
    // Multiplying before dividing loses less than one pixel: a width of 1366 gives 5464 / 5 =
    // 1092.
    return {availableArea.topLeft(), QSize(availableArea.width() * 4 / 5, availableArea.height() * 4 / 5)};
}

}  // namespace vantrel
