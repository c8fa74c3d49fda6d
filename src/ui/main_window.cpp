#include "ui/main_window.h"

#include "datalog/clock.h"
#include "display/lcd_panel.h"
#include "meter/acquisition.h"
#include "meter/msg_table.h"
#include "meter/serial_link.h"
#include "ui/command_buttons.h"
#include "ui/dialogs.h"
#include "ui/menu_table.h"
#include "ui/shortcut_guard.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

namespace {

const QString kCaption = QStringLiteral("Vantrel 1.0");
constexpr int kTwipsPerInch = 1440;

// The cursor read-out: caption label, caption, value label and the value's tooltip, in screen order.
struct ReadOut {
    QLabel *MainWindow::*caption;
    const char *captionName;
    const char *captionText;
    QLabel *MainWindow::*value;
    const char *valueName;
    const char *tooltip;
};
constexpr ReadOut kReadOuts[] = {
    {&MainWindow::X1_LBL, "X1_LBL", "X1", &MainWindow::X1_VAL_LBL, "X1_VAL_LBL", "Cursor 1 - Sample No."},
    {&MainWindow::Y1_LBL, "Y1_LBL", "Y1", &MainWindow::Y1_VAL_LBL, "Y1_VAL_LBL", "Cursor 1 - Amplitude"},
    {&MainWindow::X2_LBL, "X2_LBL", "X2", &MainWindow::X2_VAL_LBL, "X2_VAL_LBL", "Cursor 2 - Sample No."},
    {&MainWindow::Y2_LBL, "Y2_LBL", "Y2", &MainWindow::Y2_VAL_LBL, "Y2_VAL_LBL", "Cursor 2 - Amplitude"},
    {&MainWindow::X1_X2_LBL, "X1_X2_LBL", "X1-X2", &MainWindow::X1_X2_VAL_LBL, "X1_X2_VAL_LBL",
     "Time : Cursor 1 to Cursor 2"},
    {&MainWindow::Y1_Y2_LBL, "Y1_Y2_LBL", "Y1-Y2", &MainWindow::Y1_Y2_VAL_LBL, "Y1_Y2_VAL_LBL",
     "Amplitude : Cursor 1 to Cursor 2 "},
};

template <typename W>
W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

MainWindow::MainWindow(const QString &programDir, SerialLink *link, Dialogs *dialogs, Clock *clock, QWidget *parent)
    : QMainWindow(parent), programDir_(programDir), link_(link), dialogs_(dialogs), clock_(clock), SAMPLE_TIMER(this)
{
    setObjectName(QStringLiteral("MAIN_FRM"));
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<WidgetDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    if (!clock_) {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    Q_ASSERT(link_);  // the real serial link becomes the default once it exists

    buildPanels();
    buildMenus();

    AcquisitionHooks hooks;
    hooks.setRunCommands = [this](bool running) { setRunCommands(running); };
    hooks.setPortMenusEnabled = [this](bool enabled) { setPortMenusEnabled(enabled); };
    hooks.startSampler = [this] { SAMPLE_TIMER.start(200); };
    hooks.stopSampler = [this] { SAMPLE_TIMER.stop(); };
    acquisition_ = new AcquisitionControl(run_, frame_, reading_, *link_, *dialogs_, std::move(hooks), this);

    wireCommands();
    startUp();
}

MainWindow::~MainWindow() = default;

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
    for (const ReadOut &r : kReadOuts) {
        QLabel *caption = named<QLabel>(CURSOR_FRAME, r.captionName);
        caption->setText(QString::fromLatin1(r.captionText));
        QLabel *value = named<QLabel>(CURSOR_FRAME, r.valueName);
        value->setToolTip(QString::fromLatin1(r.tooltip));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(80);
        this->*(r.caption) = caption;
        this->*(r.value) = value;
        readOutRow->addWidget(caption);
        readOutRow->addWidget(value, 1);
    }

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

void MainWindow::wireCommands()
{
    // A menu item and its button run one procedure.
    using Procedure = void (MainWindow::*)();
    struct Wire {
        const char *item;
        const char *button;
        Procedure procedure;
    };
    static constexpr Wire kWires[] = {
        {"Save", "CMD_SAVE", &MainWindow::SAVE_LOG},
        {"Save_As", nullptr, &MainWindow::SAVE_LOG_AS},
        {"MENU_PRINT_GRAPH", "CMD_PRINT", &MainWindow::PRINT_GRAPH},
        {"Exit", "CMD_EXIT", &MainWindow::EXIT_PROGRAM},
        {"MENU_START", "CMD_PLAY", &MainWindow::START_ACQUISITION},
        {"MENU_STOP", "CMD_STOP", &MainWindow::STOP_ACQUISITION},
        {nullptr, "CMD_PAGEUP", &MainWindow::PAGE_UP},
        {nullptr, "CMD_PAGEDOWN", &MainWindow::PAGE_DOWN},
        {"CLEAR_LOG", "CMD_RESET", &MainWindow::CLEAR_MEMORY},
        {"AUTO_ZOOM", "CMD_ZOOM", &MainWindow::ZOOM_ALL},
        {"Content", "CMD_HELP", &MainWindow::SHOW_HELP_CONTENTS},
        {"INDEX", nullptr, &MainWindow::showHelpIndex},
        {"About", nullptr, &MainWindow::showAbout},
    };
    for (const Wire &w : kWires) {
        const Procedure procedure = w.procedure;
        if (w.item)
            connect(actions_.value(QString::fromLatin1(w.item)), &QAction::triggered, this,
                    [this, procedure] { (this->*procedure)(); });
        if (w.button)
            connect(buttons_.value(QString::fromLatin1(w.button)), &QToolButton::clicked, this,
                    [this, procedure] { (this->*procedure)(); });
    }
    for (int port = 1; port <= 4; ++port)
        connect(actions_.value(QStringLiteral("COM%1").arg(port)), &QAction::triggered, this,
                [this, port] { choosePort(port); });
}

void MainWindow::startUp()
{
    // 1. Reading guards.
    reading_.REL_LATCHED = false;
    reading_.REL_REF = 4000;
    run_.STOPPED = true;
    reading_.FUNC_INDEX = 255;

    // 2. and 3. Place, caption, help file.
    move(0, 0);
    setWindowTitle(kCaption);
    menus_.value(QStringLiteral("help"))->setEnabled(true);
    helpFile_ = programDir_ + QStringLiteral("/VANTREL.HLP");

    // 4. to 6. The selectors.
    GRAPH_MODE_COMBO->addItems({QStringLiteral("Zoom"), QStringLiteral("Pan"), QStringLiteral("Cursor")});
    GRAPH_MODE_COMBO->setCurrentIndex(0);
    GRAPH_MODE_COMBO->setToolTip(QStringLiteral("Drag a box over the area to zoom in"));
    AMPLITUDE_COMBO->addItems({QStringLiteral("AUTO Amplitude Scale"), QStringLiteral("4n"), QStringLiteral("40n"),
                               QStringLiteral("400n"), QStringLiteral("4u"), QStringLiteral("40u"),
                               QStringLiteral("400u"), QStringLiteral("4m"), QStringLiteral("40m"),
                               QStringLiteral("0.4"), QStringLiteral("4"), QStringLiteral("40"),
                               QStringLiteral("400"), QStringLiteral("4K"), QStringLiteral("40K"),
                               QStringLiteral("400K"), QStringLiteral("4M"), QStringLiteral("40M")});
    AMPLITUDE_COMBO->setCurrentIndex(0);
    SAMPLE_COMBO->addItems({QStringLiteral("AUTO Sample Scale"), QStringLiteral("10 samples"),
                            QStringLiteral("20 samples"), QStringLiteral("50 samples"), QStringLiteral("100 samples"),
                            QStringLiteral("200 samples"), QStringLiteral("500 samples"),
                            QStringLiteral("1000 samples")});
    SAMPLE_COMBO->setCurrentIndex(0);

    // 7. and 8. Messages, frame and Reading.
    (void)MSG_TABLE();
    run_.NEW_READING = false;
    frame_ = MeterFrame();
    reading_.PREFIX_FACTOR = 1.0;
    reading_.DP_DIVISOR = 1;
    reading_.COUNT_VALUE = 0;
    reading_.MSG_FLAG = false;
    reading_.UNIT_TEXT.clear();

    // 9. and 10. Idle, port 1 with its settings, port closed.
    run_.RUNNING = false;
    setRunCommands(false);
    run_.COM_PORT = 1;
    link_->setSettings(QStringLiteral("4800,n,8,1"));

    // 12. The gauge starts hidden.
    KNOB_ANALOG->hide();

    // 13. Timers: the watchdog is the acquisition's; the sampler waits for Start.
    SAMPLE_TIMER.setObjectName(QStringLiteral("SAMPLE_TIMER"));
    SAMPLE_TIMER.setTimerType(Qt::PreciseTimer);
    SAMPLE_TIMER.stop();
    SAMPLE_TIMER.setInterval(1000);

    // 14. The log.
    DATA_LOG_TXT->clear();
    buttons_.value(QStringLiteral("CMD_PAGEUP"))->setEnabled(false);
    buttons_.value(QStringLiteral("CMD_PAGEDOWN"))->setEnabled(false);

    // 15. The LCD.
    DIGIT_FRAME->blank();

    // 16. Graph in zoom mode, read-outs greyed.
    for (const ReadOut &r : kReadOuts) {
        (this->*(r.caption))->setEnabled(false);
        (this->*(r.value))->setEnabled(false);
    }

    // 19.
    picPRINT->hide();

    setWindowState(Qt::WindowMaximized);
}

void MainWindow::setRunCommands(bool running)
{
    actions_.value(QStringLiteral("MENU_START"))->setEnabled(!running);
    buttons_.value(QStringLiteral("CMD_PLAY"))->setEnabled(!running);
    actions_.value(QStringLiteral("MENU_STOP"))->setEnabled(running);
    buttons_.value(QStringLiteral("CMD_STOP"))->setEnabled(running);
}

void MainWindow::setPortMenusEnabled(bool enabled)
{
    menus_.value(QStringLiteral("COM"))->setEnabled(enabled);
    menus_.value(QStringLiteral("RATE"))->setEnabled(enabled);
}

void MainWindow::START_ACQUISITION()
{
    acquisition_->START_ACQUISITION();
}

void MainWindow::STOP_ACQUISITION()
{
    acquisition_->STOP_ACQUISITION();
}

void MainWindow::EXIT_PROGRAM()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (exiting_) {
        event->accept();
        return;
    }
    const MessageAnswer answer = dialogs_->message({QStringLiteral("Vantrel"), QStringLiteral("Are you sure to quit?"),
                                                    MessageIcon::Question, MessageButtons::YesNo, {}});
    if (answer != MessageAnswer::Yes) {
        event->ignore();
        return;
    }
    exiting_ = true;
    acquisition_->shutDown();
    SAMPLE_TIMER.stop();
    event->accept();
    emit exitConfirmed();
}

void MainWindow::choosePort(int comPort)
{
    run_.COM_PORT = static_cast<std::int16_t>(comPort);
    actions_.value(QStringLiteral("COM%1").arg(comPort))->setChecked(true);
}

void MainWindow::SAVE_LOG() {}
void MainWindow::SAVE_LOG_AS() {}
void MainWindow::PRINT_GRAPH() {}
void MainWindow::CLEAR_MEMORY() {}
void MainWindow::ZOOM_ALL() {}
void MainWindow::PAGE_UP() {}
void MainWindow::PAGE_DOWN() {}

void MainWindow::SHOW_HELP_CONTENTS()
{
    showHelpTopic(100);
}

void MainWindow::showHelpIndex() {}
void MainWindow::showHelpTopic(int) {}
void MainWindow::showAbout() {}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOut();
}

void MainWindow::layOut()
{
    // Twips to pixels at the screen's resolution.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    auto px = [dpi](int twips) { return int(twips * dpi / kTwipsPerInch + 0.5); };
    const int w = PIC_MAIN->width();
    const int h = PIC_MAIN->height();

    BUTTON_FRAME->setGeometry(0, 0, w, px(612));
    for (const ButtonEntry &e : kButtonTable)
        buttons_.value(QString::fromLatin1(e.name))->setGeometry(px(e.left), px(kButtonTop), px(e.width), px(kButtonHeight));
    MODE_FRAME->setGeometry(0, px(600), w, px(492));
    AMPLITUDE_COMBO->setGeometry(px(120), px(120), px(2412), px(324));
    SAMPLE_COMBO->setGeometry(px(2760), px(120), px(2172), px(324));
    GRAPH_MODE_COMBO->setGeometry(px(5160), px(120), px(1572), px(324));
    const int top = px(1080);
    PIC_NORMAL->setGeometry(0, top, w, h - top);
    PIC_SCROLL->setGeometry(0, 0, w, h - top);
    const int ch = h - top;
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
