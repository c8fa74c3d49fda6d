/*
 * Draws the LCD as eight labels on a black frame. The constructor builds them and ends in the
 * blank state, apply() copies one state into them, and resizeEvent() sets their places and letter
 * sizes. Unlike a panel that colours its labels through one shared palette, each label here has
 * its own, so setAlarm() can recolour the digits and minus sign alone.
 */
#include "display/widgets/lcd_panel.h"

#include "display/lcd_state.h"
#include "display/widgets/lcd_parts.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace vantrel {

namespace {

// Paired by index with row[] in resizeEvent, so both must keep the same order. The captions do not
// overlap: AUTO_LBL ends at 0.03 + 0.19 = 0.22 and HOLD_LBL starts at 0.23.
constexpr Place kAnnunciatorRow[] = {
    {0.03, 0.04, 0.19, 0.20},  // AUTO_LBL
    {0.23, 0.04, 0.21, 0.20},  // HOLD_LBL
    {0.45, 0.04, 0.15, 0.20},  // BATTERY_LBL
    {0.61, 0.04, 0.15, 0.20},  // MIN_LBL
    {0.77, 0.04, 0.21, 0.20},  // FUNCTION_LBL
};
// A flat bar beside the digits: it ends at 0.03 + 0.09 = 0.12, just before they begin at 0.13.
constexpr Place kNeg = {0.03, 0.55, 0.09, 0.06};
constexpr Place kDigits = {0.13, 0.26, 0.62, 0.68};
constexpr Place kUnit = {0.76, 0.48, 0.23, 0.30};

// The constant carries no alpha bits, but fromRgb ignores alpha and gives an opaque colour.
const QColor kDisplayGreen = QColor::fromRgb(kLcdGreen);
const QColor kAlarmColour = QColor::fromRgb(kAlarmRed);

QLabel *lcdLabel(QWidget *parent, const char *name, Qt::Alignment align)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, kDisplayGreen);
    label->setPalette(p);
    return label;
}

}  // namespace

LcdPanel::LcdPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("DIGIT_FRAME"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);

    DIGIT_LBL = lcdLabel(this, "DIGIT_LBL", Qt::AlignRight | Qt::AlignVCenter);
    NEG_LBL = lcdLabel(this, "NEG_LBL", Qt::AlignCenter);
    MODE_LBL = lcdLabel(this, "MODE_LBL", Qt::AlignLeft | Qt::AlignVCenter);
    AUTO_LBL = lcdLabel(this, "AUTO_LBL", Qt::AlignCenter);
    HOLD_LBL = lcdLabel(this, "HOLD_LBL", Qt::AlignCenter);
    BATTERY_LBL = lcdLabel(this, "BATTERY_LBL", Qt::AlignCenter);
    MIN_LBL = lcdLabel(this, "MIN_LBL", Qt::AlignCenter);
    FUNCTION_LBL = lcdLabel(this, "FUNCTION_LBL", Qt::AlignCenter);
    MIN_LBL->setText(QStringLiteral("MIN"));
    // Finds the labels by parentage, so it has to come after all of them are created.
    for (QLabel *l : findChildren<QLabel *>())
        l->setFont(lcdFont(12));

    // The minus sign is a green bar: no text, just its colour.
    QPalette neg = NEG_LBL->palette();
    neg.setColor(QPalette::Window, kDisplayGreen);
    NEG_LBL->setPalette(neg);

    blank();
}

void LcdPanel::setAlarm(bool on)
{
    // Returning early is right even on the first call: alarm_ starts false and the constructor has
    // already painted the green.
    if (on == alarm_)
        return;
    alarm_ = on;
    const QColor colour = on ? kAlarmColour : kDisplayGreen;
    QPalette digits = DIGIT_LBL->palette();
    digits.setColor(QPalette::WindowText, colour);
    DIGIT_LBL->setPalette(digits);
    // The bar is the label's background, so its colour is the Window role, where the digits use
    // WindowText.
    QPalette neg = NEG_LBL->palette();
    neg.setColor(QPalette::Window, colour);
    NEG_LBL->setPalette(neg);
}

void LcdPanel::blank()
{
    // These two are hidden, not cleared: an empty NEG_LBL would still show its coloured
    // background, and MIN_LBL keeps its caption.
    NEG_LBL->hide();
    MIN_LBL->hide();
    for (QLabel *l : {DIGIT_LBL, MODE_LBL, BATTERY_LBL, AUTO_LBL, HOLD_LBL, FUNCTION_LBL})
        l->clear();
}

void LcdPanel::apply(const LcdState &state)
{
    NEG_LBL->setVisible(state.NEG_LBL_visible);
    DIGIT_LBL->setText(state.DIGIT_LBL);
    MODE_LBL->setText(state.MODE_LBL);
    BATTERY_LBL->setText(state.BATTERY_LBL);
    AUTO_LBL->setText(state.AUTO_LBL);
    HOLD_LBL->setText(state.HOLD_LBL);
    MIN_LBL->setText(state.MIN_LBL);
    MIN_LBL->setVisible(state.MIN_LBL_visible);
    FUNCTION_LBL->setText(state.FUNCTION_LBL);
    // Shown last, so a hidden panel comes back with the new texts already in place.
    show();
}

void LcdPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const QSize s = size();
    QLabel *row[] = {AUTO_LBL, HOLD_LBL, BATTERY_LBL, MIN_LBL, FUNCTION_LBL};
    for (int i = 0; i < 5; ++i)
        place(row[i], kAnnunciatorRow[i], s);
    // One size serves the whole row, measured on FUNCTION_LBL after it has been placed. A panel
    // 100 pixels high caps it at 13 pixels, less if "DIODE" is too wide.
    const QFont annunciator = fittingFont(FUNCTION_LBL, {"DIODE"}, int(s.height() * 0.13));
    for (QLabel *l : row)
        l->setFont(annunciator);
    place(NEG_LBL, kNeg, s);
    // Placed before its font is chosen, since the fit depends on the label's new width.
    place(DIGIT_LBL, kDigits, s);
    // Four digits and a point, or a four-letter message, must never lose a character.
    DIGIT_LBL->setFont(fittingFont(DIGIT_LBL, {"8888."}, int(s.height() * 0.52)));
    place(MODE_LBL, kUnit, s);
    // The widest units: a prefixed ohm and a prefixed AC unit are wider than "Logic".
    MODE_LBL->setFont(fittingFont(MODE_LBL, {"Logic", "MOHM", "KOHM", "mA AC", "uA AC"}, int(s.height() * 0.17)));
}

}  // namespace vantrel
