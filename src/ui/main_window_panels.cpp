// The panel tree of MAIN_FRM, its menu bar and button row, and where each panel sits.
#include "ui/main_window.h"

#include "display/lcd_panel.h"
#include "graph/readout_labels.h"
#include "ui/command_buttons.h"
#include "ui/menu_table.h"
#include "ui/shortcut_guard.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

namespace {

constexpr int kTwipsPerInch = 1440;

template <typename W>
W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

void MainWindow::buildPanels()
{
    PIC_MAIN = named<QWidget>(this, "PIC_MAIN");
    setCentralWidget(PIC_MAIN);

    BUTTON_FRAME = named<QFrame>(PIC_MAIN, "BUTTON_FRAME");
    buttons_ = buildCommandButtons(BUTTON_FRAME);

    MODE_FRAME = named<QFrame>(PIC_MAIN, "MODE_FRAME");
    AMPLITUDE_COMBO = named<QComboBox>(MODE_FRAME, "AMPLITUDE_COMBO");
    SAMPLE_COMBO = named<QComboBox>(MODE_FRAME, "SAMPLE_COMBO");
    GRAPH_MODE_COMBO = named<QComboBox>(MODE_FRAME, "GRAPH_MODE_COMBO");

    PIC_NORMAL = named<QWidget>(PIC_MAIN, "PIC_NORMAL");
    PIC_SCROLL = named<QWidget>(PIC_NORMAL, "PIC_SCROLL");

    VIRTUAL_FRAME = named<QFrame>(PIC_SCROLL, "VIRTUAL_FRAME");
    DIGIT_FRAME = new LcdPanel(VIRTUAL_FRAME);
    KNOB_ANALOG = named<QWidget>(VIRTUAL_FRAME, "KNOB_ANALOG");

    MAIN_FRAME = named<QFrame>(PIC_SCROLL, "MAIN_FRAME");
    MEMORY_BAR = named<QWidget>(MAIN_FRAME, "MEMORY_BAR");
    DATA_LOG_TXT = named<QPlainTextEdit>(MAIN_FRAME, "DATA_LOG_TXT");
    DATA_LOG_TXT->setReadOnly(true);
    DATA_LOG_TXT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DATA_LOG_TXT->setLineWrapMode(QPlainTextEdit::NoWrap);

    SCOPE_FRAME = named<QFrame>(PIC_SCROLL, "SCOPE_FRAME");
    CURSOR_FRAME = named<QFrame>(SCOPE_FRAME, "CURSOR_FRAME");
    auto *readOutRow = new QHBoxLayout(CURSOR_FRAME);
    readOutRow->setContentsMargins(6, 2, 6, 2);
    for (const ReadoutLabel &r : READOUT_LABELS) {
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
    auto label = [this](const char *name) { return CURSOR_FRAME->findChild<QLabel *>(QString::fromLatin1(name)); };
    X1_LBL = label("X1_LBL");
    Y1_LBL = label("Y1_LBL");
    X2_LBL = label("X2_LBL");
    Y2_LBL = label("Y2_LBL");
    X1_X2_LBL = label("X1_X2_LBL");
    Y1_Y2_LBL = label("Y1_Y2_LBL");
    X1_VAL_LBL = label("X1_VAL_LBL");
    Y1_VAL_LBL = label("Y1_VAL_LBL");
    X2_VAL_LBL = label("X2_VAL_LBL");
    Y2_VAL_LBL = label("Y2_VAL_LBL");
    X1_X2_VAL_LBL = label("X1_X2_VAL_LBL");
    Y1_Y2_VAL_LBL = label("Y1_Y2_VAL_LBL");

    PIC_GRAPH = named<QWidget>(SCOPE_FRAME, "PIC_GRAPH");
    GRAPH_CWGraph = named<QWidget>(PIC_GRAPH, "GRAPH_CWGraph");
    picPRINT = named<QLabel>(PIC_GRAPH, "picPRINT");

    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    HScroll->hide();
    VScroll->hide();
}

void MainWindow::buildMenus()
{
    MenuBarItems items = buildMenuBar(menuBar());
    actions_ = items.actions;
    menus_ = items.menus;

    QList<QKeySequence> keys;
    for (QAction *a : std::as_const(actions_))
        if (!a->shortcut().isEmpty())
            keys << a->shortcut();
    shortcutGuard_ = new ShortcutGuard(keys, this);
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

void MainWindow::layOut()
{
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    auto px = [dpi](int twips) { return int(twips * dpi / kTwipsPerInch + 0.5); };
    const int w = PIC_MAIN->width();
    const int h = PIC_MAIN->height();

    BUTTON_FRAME->setGeometry(0, 0, w, px(612));
    for (const ButtonEntry &e : kButtonTable)
        buttons_.value(QString::fromLatin1(e.name))
            ->setGeometry(px(e.left), px(kButtonTop), px(e.width), px(kButtonHeight));
    MODE_FRAME->setGeometry(0, px(600), w, px(492));
    AMPLITUDE_COMBO->setGeometry(px(120), px(120), px(2412), px(324));
    SAMPLE_COMBO->setGeometry(px(2760), px(120), px(2172), px(324));
    GRAPH_MODE_COMBO->setGeometry(px(5160), px(120), px(1572), px(324));
    const int top = px(1080);
    const int ch = h - top;
    PIC_NORMAL->setGeometry(0, top, w, ch);
    PIC_SCROLL->setGeometry(0, 0, w, ch);
    MAIN_FRAME->setGeometry(0, 0, px(2292), ch);
    MEMORY_BAR->setGeometry(px(360), px(120), px(1452), px(1212));
    DATA_LOG_TXT->setGeometry(0, px(1452), px(2292), ch - px(1452));
    const int left = px(2280);
    VIRTUAL_FRAME->setGeometry(left, 0, w - left, px(1452));
    const int v = w - left, d = px(3132), k = px(2532);
    if (v / 2 < d) {
        DIGIT_FRAME->setGeometry(0, 0, d, px(1452));
        KNOB_ANALOG->setGeometry(d, 0, k, px(1452));
    } else {
        DIGIT_FRAME->setGeometry(v / 4 - d / 2, 0, d, px(1452));
        KNOB_ANALOG->setGeometry(3 * v / 4 - k / 2, 0, k, px(1452));
    }
    SCOPE_FRAME->setGeometry(left, px(1440), w - left, ch - px(1440));
    CURSOR_FRAME->setGeometry(0, 0, SCOPE_FRAME->width(), px(492));
    PIC_GRAPH->setGeometry(0, px(492), SCOPE_FRAME->width(), SCOPE_FRAME->height() - px(492));
    GRAPH_CWGraph->setGeometry(0, 0, PIC_GRAPH->width(), PIC_GRAPH->height());
}
