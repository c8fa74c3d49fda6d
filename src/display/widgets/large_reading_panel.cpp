/*
 * Shows a reading as five labels on a black frame. Texts arrive through apply() and setFigures(),
 * while places and letter sizes are worked out again at each resize from fractions of the panel.
 * The figures are the exception: their size also depends on their text, so a new text refits them
 * at once.
 */
#include "display/widgets/large_reading_panel.h"

#include "display/large_reading.h"
#include "display/widgets/lcd_parts.h"

#include <QLabel>

#include <algorithm>

namespace vantrel {

namespace {

constexpr Place kAnnunciators = {0.03, 0.02, 0.94, 0.14};
constexpr Place kValue = {0.02, 0.16, 0.72, 0.58};
constexpr Place kUnit = {0.76, 0.30, 0.22, 0.22};
constexpr Place kAcDc = {0.76, 0.52, 0.22, 0.14};
constexpr Place kFigures = {0.03, 0.76, 0.94, 0.22};

// Between the figures on their one line.
constexpr QLatin1StringView kFigureGap("     ");

// The 12 pixel font only serves until the panel's resizeEvent fits one to the label's room.
QLabel *largeLabel(QWidget *parent, const char *name, Qt::Alignment align)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align);
    label->setFont(lcdFont(12));
    return label;
}

}  // namespace

LargeReadingPanel::LargeReadingPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("largeReadingPanel"));
    setAutoFillBackground(true);
    value = largeLabel(this, "largeValue", Qt::AlignRight | Qt::AlignVCenter);
    unit = largeLabel(this, "largeUnit", Qt::AlignLeft | Qt::AlignVCenter);
    acDc = largeLabel(this, "largeAcDc", Qt::AlignLeft | Qt::AlignVCenter);
    annunciators = largeLabel(this, "largeAnnunciators", Qt::AlignLeft | Qt::AlignVCenter);
    figures = largeLabel(this, "largeFigures", Qt::AlignCenter);
    setAlarm(false);
}

void LargeReadingPanel::apply(const LargeReading &reading)
{
    value->setText(reading.value);
    unit->setText(reading.unit);
    acDc->setText(reading.acDc);
    annunciators->setText(reading.annunciators.join(QLatin1String("   ")));
}

void LargeReadingPanel::blank()
{
    for (QLabel *l : {value, unit, acDc, annunciators})
        l->clear();
}

void LargeReadingPanel::setFigures(const QStringList &lines)
{
    // An empty list joins to an empty text, which is how the figures are cleared; blank() leaves
    // them alone.
    const QString text = lines.join(kFigureGap);
    if (text == figures->text())
        return;
    figures->setText(text);
    fitFigures();
}

// The labels have no palette of their own, so they inherit the panel's and all five change colour
// together.
void LargeReadingPanel::setAlarm(bool on)
{
    alarm_ = on;
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor::fromRgb(on ? kAlarmRed : kLcdGreen));
    setPalette(p);
}

// The labels are placed before the fonts are fitted, because fittingFont reads each label's width.
void LargeReadingPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const QSize s = size();
    place(annunciators, kAnnunciators, s);
    place(value, kValue, s);
    place(unit, kUnit, s);
    place(acDc, kAcDc, s);
    place(figures, kFigures, s);
    fitFonts();
}

void LargeReadingPanel::fitFonts()
{
    const int h = height();
    // Sized for the widest each label can get, so the lettering keeps its size from frame to frame.
    value->setFont(fittingFont(value, {QStringLiteral("-8888.")}, int(h * 0.52)));
    // Set before the AC or DC font, which reads this size. In a panel 200 pixels high the caps are
    // 36 for the unit and 22 for AC or DC; if the unit only fits at 15, AC or DC is held to 15
    // too.
    unit->setFont(fittingFont(unit, {"Logic", "MOHM", "KOHM", "hFE", "dBm", "°C"}, int(h * 0.18)));
    // AC or DC is told beneath the unit, never larger than it.
    acDc->setFont(fittingFont(acDc, {"AC", "DC"}, std::min(int(h * 0.11), unit->font().pixelSize())));
    annunciators->setFont(fittingFont(annunciators, {"AUTO   HOLD   BAT   MIN   DIODE"}, int(h * 0.10)));
    fitFigures();
}

// Must run after a change of text or of label size. The wider of the two texts decides, so a short
// text does not swell beyond the size the sample line allows.
void LargeReadingPanel::fitFigures()
{
    // The figures' width changes with their unit and digits; at least as large as a typical line.
    figures->setFont(fittingFont(figures,
                                 {figures->text(), QStringLiteral("Min: 0.000V     Max: 0.000V     Mean: 0.0000V")},
                                 int(height() * 0.09)));
}

}  // namespace vantrel
