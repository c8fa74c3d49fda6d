/*
 * Paints a vertical bar from one percentage: a caption, a track filled from the bottom, a tick
 * scale and a pointer. setValue stores the number and asks for a repaint; paintEvent derives each
 * measure from the widget's current size and font, so no layout is kept between paints.
 */
#include "datalog/widgets/memory_bar.h"

#include "platform/layout_design.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel {

namespace {

struct ScaleLabel {
    double at;
    const char *text;
};
constexpr std::array<ScaleLabel, 3> kScaleLabels{{{0, "0%"}, {50, "50%"}, {100, "100%"}}};
constexpr int kMinorTicks = 10;  // one every 10 %

const QColor kGroove(0x22, 0x26, 0x2b);
const QColor kFree(0x3c, 0xb4, 0x5a);
const QColor kPointer(0x20, 0x20, 0x20);

}  // namespace

MemoryBar::MemoryBar(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Time Remain"));
    resize(sizeHint());
}

QSize MemoryBar::sizeHint() const
{
    const TwipRect design = LayoutDesign{}.memoryBar;
    return QSize(twipsToPixels(design.width, logicalDpiX()), twipsToPixels(design.height, logicalDpiY()));
}

QSize MemoryBar::minimumSizeHint() const
{
    return sizeHint() / 2;
}

void MemoryBar::setValue(double percent)
{
    // NaN never equals itself, so without the second test a repeated NaN would ask for a repaint
    // each time.
    if (percent == value_ || (std::isnan(percent) && std::isnan(value_)))
        return;
    value_ = percent;
    update();
}

void MemoryBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QFont font = this->font();
    // A height of 80 gives int(10.4) = 10 pixels; the limits hold for very small and very large
    // bars.
    font.setPixelSize(std::clamp(int(height() * 0.13), 7, 14));
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();
    const QColor text = palette().color(QPalette::WindowText);

    p.setPen(text);
    p.drawText(QRectF(0, 0, width(), line), Qt::AlignCenter, QStringLiteral("Time Remain"));

    // Pointer, track, ticks and labels side by side, centred; the labels' middles stand at the track's ends.
    const double pointerSize = std::max(4.0, height() * 0.08);
    const double trackWidth = std::max(5.0, width() * 0.09);
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("100%"));
    // pointerSize counts twice, once for the pointer on the left and once for the longest tick on
    // the right; the bare numbers are the gaps between the parts.
    const double total = pointerSize + 1 + trackWidth + 2 + pointerSize + 2 + labelWidth;
    const double left = (width() - total) / 2 + pointerSize + 1;
    // Half a line stays free beyond each end of the track, since the 0% and 100% labels are
    // centred on those ends.
    const double top = line + 2 + line / 2;
    const double bottom = height() - line / 2 - 2;
    const QRectF track(left, top, trackWidth, bottom - top);

    // NaN is sorted out first because clamp would pass it on; it draws as an empty bar.
    const double shown = std::isnan(value_) ? 0 : std::clamp(value_, 0.0, 100.0);
    // y grows downwards, so the value is taken off the bottom: 25 on a track 60 high lies 15 above
    // it.
    const double y = bottom - track.height() * shown / 100;

    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(kGroove);
    p.drawRoundedRect(track, 2, 2);
    if (shown > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(kFree);
        p.drawRoundedRect(QRectF(track.left(), y, track.width(), bottom - y).adjusted(1, 0, -1, -1), 1.5, 1.5);
    }

    const double tickLeft = track.right() + 2;
    p.setPen(QPen(text, 1));
    for (int i = 0; i <= kMinorTicks; ++i) {
        const double ty = bottom - track.height() * i / kMinorTicks;
        // 10 / 2 = 5 makes ticks 0, 5 and 10 the long ones, which is where kScaleLabels puts its
        // texts; change the two together.
        const bool labelled = i % (kMinorTicks / 2) == 0;
        p.drawLine(QPointF(tickLeft, ty), QPointF(tickLeft + (labelled ? pointerSize : pointerSize / 2), ty));
    }
    const double labelLeft = tickLeft + pointerSize + 2;
    for (const ScaleLabel &l : kScaleLabels) {
        const double ly = bottom - track.height() * l.at / 100;
        p.drawText(QRectF(labelLeft, ly - line / 2, labelWidth + 2, line), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(l.text));
    }

    // The pointer stands left of the track, its tip on the value.
    p.setPen(Qt::NoPen);
    p.setBrush(kPointer);
    p.drawPolygon(QPolygonF{QPointF(left - 1, y), QPointF(left - 1 - pointerSize, y - pointerSize * 0.7),
                            QPointF(left - 1 - pointerSize, y + pointerSize * 0.7)});
}

}  // namespace vantrel
