// The panel tree of MAIN_FRM, its menu bar and button row, and where each panel sits.
#include "ui/main_window.h"

#include "datalog/widgets/memory_bar.h"
#include "display/widgets/dial_widget.h"
#include "display/widgets/lcd_panel.h"
#include "graph/readout_labels.h"
#include "graph/widgets/graph_widget.h"
#include "platform/layout_geometry.h"
#include "ui/command_buttons.h"
#include "ui/menu_table.h"
#include "ui/quiet_scroll_bar.h"
#include "ui/shortcut_guard.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

namespace vantrel {

namespace {

// The parent given here owns the widget, so nothing in the window deletes these members itself,
// and the parent has to exist before its children are made.
template <typename W> W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Kept per axis because a screen may report different horizontal and vertical resolutions.
struct Dpi {
    double x, y;
};

// A screen that reports no resolution is taken at 96 dpi.
Dpi dpiOf(const QWidget &w)
{
    return {w.logicalDpiX() > 0 ? w.logicalDpiX() : 96.0, w.logicalDpiY() > 0 ? w.logicalDpiY() : 96.0};
}

}  // namespace

// Only makes the tree and its contents; positions come later from layOut(). It has to run before
// buildMenus(), which hands some of these widgets to the shortcut guard, and before the first
// layOut(), which uses clientArea_ and the panels unchecked. It runs once, since the read-out
// labels are appended to a list.
void MainWindow::buildPanels()
{
    // The client area below the menu bar. PIC_MAIN is placed in it by hand, because a restored window
    // keeps the content at its maximized size and lets the scroll bars move it.
    clientArea_ = new QWidget(this);
    setCentralWidget(clientArea_);
    PIC_MAIN = named<QWidget>(clientArea_, "PIC_MAIN");

    BUTTON_FRAME = named<QFrame>(PIC_MAIN, "BUTTON_FRAME");
    buttons_ = buildCommandButtons(BUTTON_FRAME);

    MODE_FRAME = named<QFrame>(PIC_MAIN, "MODE_FRAME");
    AMPLITUDE_COMBO = named<QComboBox>(MODE_FRAME, "AMPLITUDE_COMBO");
    SAMPLE_COMBO = named<QComboBox>(MODE_FRAME, "SAMPLE_COMBO");
    GRAPH_MODE_COMBO = named<QComboBox>(MODE_FRAME, "GRAPH_MODE_COMBO");
    zoomBackButton_ = named<QToolButton>(MODE_FRAME, "zoomBack");
    zoomBackButton_->setText(QStringLiteral("Zoom Back"));
    zoomBackButton_->setToolTip(QStringLiteral("Step back one zoom"));
    // Reached by the Tab key only, so a click on it leaves the keyboard focus where it was.
    zoomBackButton_->setFocusPolicy(Qt::TabFocus);

    // PIC_NORMAL is the viewport and PIC_SCROLL the content inside it: a child is clipped to its
    // parent, so moving PIC_SCROLL scrolls everything below it at once.
    PIC_NORMAL = named<QWidget>(PIC_MAIN, "PIC_NORMAL");
    PIC_SCROLL = named<QWidget>(PIC_NORMAL, "PIC_SCROLL");

    VIRTUAL_FRAME = named<QFrame>(PIC_SCROLL, "VIRTUAL_FRAME");
    DIGIT_FRAME = new LcdPanel(VIRTUAL_FRAME);
    KNOB_ANALOG = named<DialWidget>(VIRTUAL_FRAME, "KNOB_ANALOG");

    MAIN_FRAME = named<QFrame>(PIC_SCROLL, "MAIN_FRAME");
    MEMORY_BAR = named<MemoryBar>(MAIN_FRAME, "MEMORY_BAR");
    DATA_LOG_TXT = named<QPlainTextEdit>(MAIN_FRAME, "DATA_LOG_TXT");
    DATA_LOG_TXT->setReadOnly(true);
    // The text edit takes ownership of the new bar and drops its former one, so settings on
    // verticalScrollBar() have to come after this.
    DATA_LOG_TXT->setVerticalScrollBar(new QuietScrollBar(Qt::Vertical));
    DATA_LOG_TXT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every logged line moves the scroll bar. A bar that fills its own background is opaque to the
    // window, so each move repaints the bar alone, not every panel behind it down to the window's own.
    DATA_LOG_TXT->verticalScrollBar()->setAutoFillBackground(true);
    DATA_LOG_TXT->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The column is narrow by design; a condensed face keeps a whole log line in view.
    QFont logFont;
    logFont.setFamilies(
        {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Arial Narrow"), QStringLiteral("Sans Serif")});
    logFont.setPointSize(8);
    // Fontconfig lists the condensed face under its family's first name; the stretch is what selects it.
    logFont.setStretch(QFont::Condensed);
    DATA_LOG_TXT->setFont(logFont);

    SCOPE_FRAME = named<QFrame>(PIC_SCROLL, "SCOPE_FRAME");
    CURSOR_FRAME = named<QFrame>(SCOPE_FRAME, "CURSOR_FRAME");
    // This row is left to a Qt layout. Captions keep their own width and the values, with stretch
    // 1, share what is left.
    auto *readOutRow = new QHBoxLayout(CURSOR_FRAME);
    readOutRow->setContentsMargins(6, 2, 6, 2);
    for (const ReadoutLabel &r : kReadoutLabels) {
        QLabel *caption = named<QLabel>(CURSOR_FRAME, r.captionLabel);
        caption->setText(QString::fromLatin1(r.caption));
        QLabel *value = named<QLabel>(CURSOR_FRAME, r.valueLabel);
        value->setToolTip(QString::fromLatin1(r.valueTooltip));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(70);
        readOutRow->addWidget(caption);
        readOutRow->addWidget(value, 1);
        readOutLabels_ << caption << value;
    }
    // readOutLabels_ holds caption and value of each kReadoutLabels row in turn.
    QLabel **members[] = {&X1_LBL, &X1_VAL_LBL, &Y1_LBL,    &Y1_VAL_LBL,    &X2_LBL,    &X2_VAL_LBL,
                          &Y2_LBL, &Y2_VAL_LBL, &X1_X2_LBL, &X1_X2_VAL_LBL, &Y1_Y2_LBL, &Y1_Y2_VAL_LBL};
    // The list's length drives the loop, so kReadoutLabels needs exactly six rows in the order of
    // members. The fifth row, for example, lands at indexes 8 and 9, which are X1_X2_LBL and
    // X1_X2_VAL_LBL. A seventh row would write past the array.
    for (int i = 0; i < readOutLabels_.size(); ++i)
        *members[i] = readOutLabels_[i];

    PIC_GRAPH = named<QWidget>(SCOPE_FRAME, "PIC_GRAPH");
    GRAPH_CWGraph = new GraphWidget(PIC_GRAPH);
    picPRINT = named<QLabel>(PIC_GRAPH, "picPRINT");

    // Children of the client area rather than of the content, so they stay put while PIC_SCROLL
    // moves.
    HScroll = new QScrollBar(Qt::Horizontal, clientArea_);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll = new QScrollBar(Qt::Vertical, clientArea_);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    HScroll->hide();
    VScroll->hide();
    connect(HScroll, &QScrollBar::valueChanged, this, &MainWindow::scrollContent);
    connect(VScroll, &QScrollBar::valueChanged, this, &MainWindow::scrollContent);
}

void MainWindow::buildMenus()
{
    MenuBarItems items = buildMenuBar(menuBar());
    actions_ = items.actions;
    menus_ = items.menus;

    // Gathered once from the finished menus; a shortcut given to an action after this is not in
    // the list.
    QList<QKeySequence> keys;
    for (QAction *a : std::as_const(actions_))
        if (!a->shortcut().isEmpty())
            keys << a->shortcut();
    shortcutGuard_ = new ShortcutGuard(keys, this);
    // The casts give the braced list one element type, as the pointers are of different classes.
    for (QWidget *w : {static_cast<QWidget *>(DATA_LOG_TXT), static_cast<QWidget *>(AMPLITUDE_COMBO),
                       static_cast<QWidget *>(SAMPLE_COMBO), static_cast<QWidget *>(GRAPH_MODE_COMBO)})
        shortcutGuard_->guard(w);
    for (QMenu *m : std::as_const(menus_))
        shortcutGuard_->watchMenu(m);
    connect(shortcutGuard_, &ShortcutGuard::helpTopicRequested, this, &MainWindow::showHelpTopic);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOut();
}

// Measures the client area, lets resizeLayout() decide in twips, and applies the answer in pixels.
// A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips and a client 800 pixels wide is passed
// on as 12000.
void MainWindow::layOut()
{
    const auto [dpiX, dpiY] = dpiOf(*this);
    auto twips = [&](QSize px) { return TwipSize{pixelsToTwips(px.width(), dpiX), pixelsToTwips(px.height(), dpiY)}; };
    auto place = [&](QWidget *w, const TwipRect &r) { w->setGeometry(twipsToPixels(r, dpiX, dpiY)); };
    // A hidden bar keeps its last place and range. Setting a range can clamp the value, which then
    // runs scrollContent() through valueChanged.
    auto placeBar = [&](QScrollBar *bar, const ScrollBarLayout &b) {
        bar->setVisible(b.visible);
        bar->setEnabled(b.enabled);
        if (b.visible) {
            place(bar, b.rect);
            bar->setRange(b.minimum, b.maximum);
            bar->raise();
        }
    };

    // Minimized is tested first because Qt can report a window as minimized and maximized at once.
    const WindowShowState show = isMinimized()   ? WindowShowState::Minimized
                                 : isMaximized() ? WindowShowState::Maximized
                                                 : WindowShowState::Normal;
    // The size a maximized client would have, whatever the window's state is now: an available
    // area of 1920 by 1040 with a menu bar 22 high gives 1920 by 1018. Without a screen the
    // present size stands in.
    QSize maximizedClient = clientArea_->size();
    if (screen())
        maximizedClient = screen()->availableGeometry().size() - QSize(0, menuBar()->sizeHint().height());
    const ResizeLayout layout = resizeLayout(show, twips(clientArea_->size()), twips(maximizedClient), layout_);

    if (layout.maximized) {
        const MaximizedLayout &m = *layout.maximized;
        // Each rectangle is relative to the widget's own parent. The selectors and Zoom Back have
        // constant places that do not follow the window's size.
        const std::pair<QWidget *, TwipRect> panels[] = {
            {PIC_MAIN, m.PIC_MAIN},
            {BUTTON_FRAME, m.BUTTON_FRAME},
            {MODE_FRAME, m.MODE_FRAME},
            {PIC_NORMAL, m.PIC_NORMAL},
            {PIC_SCROLL, m.PIC_SCROLL},
            {MAIN_FRAME, m.MAIN_FRAME},
            {MEMORY_BAR, m.MEMORY_BAR},
            {DATA_LOG_TXT, m.DATA_LOG_TXT},
            {VIRTUAL_FRAME, m.VIRTUAL_FRAME},
            {DIGIT_FRAME, m.DIGIT_FRAME},
            {KNOB_ANALOG, m.KNOB_ANALOG},
            {SCOPE_FRAME, m.SCOPE_FRAME},
            {CURSOR_FRAME, m.CURSOR_FRAME},
            {PIC_GRAPH, m.PIC_GRAPH},
            {GRAPH_CWGraph, m.GRAPH_CWGraph},
            {AMPLITUDE_COMBO, kAmplitudeComboRect},
            {SAMPLE_COMBO, kSampleComboRect},
            {GRAPH_MODE_COMBO, kGraphModeComboRect},
            {zoomBackButton_, kZoomBackButtonRect},
        };
        for (const auto &[widget, rect] : panels)
            place(widget, rect);
        // Each name in kButtonPlaces has to be a key of buttons_; a missing one yields null, which
        // place() would dereference.
        for (const ButtonPlace &b : kButtonPlaces)
            place(buttons_.value(QString::fromLatin1(b.name)), b.rect);
        // Back to the origin before the new ranges are set, so an old scroll position does not
        // carry over into this layout.
        HScroll->setValue(0);
        VScroll->setValue(0);
        placeBar(VScroll, m.VScroll);
        placeBar(HScroll, m.HScroll);
    }
    // Only the viewport and the bars change here; the panels inside keep the sizes they had.
    // Coming second, it wins over PIC_NORMAL's place from the maximized part when both are given.
    if (layout.restored) {
        place(PIC_NORMAL, layout.restored->PIC_NORMAL);
        placeBar(VScroll, layout.restored->VScroll);
        placeBar(HScroll, layout.restored->HScroll);
    }
}

// Runs for a change of either bar and reads both, so moving one keeps the offset of the other.
void MainWindow::scrollContent()
{
    const auto [dpiX, dpiY] = dpiOf(*this);
    PIC_SCROLL->move(twipsToPixels(scrollOffset(HScroll->value()), dpiX),
                     twipsToPixels(scrollOffset(VScroll->value()), dpiY));
}

}  // namespace vantrel
