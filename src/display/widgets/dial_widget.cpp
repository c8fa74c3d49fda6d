/*
 * Draws a round dial with named needles over a scale whose ends are set from outside. The setters
 * go through store(), which asks for a repaint and emits changed() only when a value differs.
 * paintEvent layers the face, the fill shading, the scale picture, the markers and the needle. The
 * scale picture comes from scale(), which keeps it until something it depends on changes. Cached
 * marks and live needles share arcFraction's 0 to 1 measure and onArc's geometry, so they line up.
 */
#include "display/widgets/dial_widget.h"

#include "platform/layout_design.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel {

namespace {

// The order must match enum Needle: needleIndex's result and the enumerators both index needles_.
constexpr std::array<const char *, 5> kNeedleNames{kReadingNeedle, kFullScaleMaxNeedle, kFullScaleMinNeedle,
                                                   kFillMaxNeedle, kFillMinNeedle};
enum Needle { Reading, FullScaleMax, FullScaleMin, FillMax, FillMin };

// The arc runs from -135 to +135 degrees, which leaves a gap of 90 degrees at the bottom.
constexpr double kStartDegrees = -135;  // from twelve o'clock, clockwise
constexpr double kSweepDegrees = 270;
constexpr int kMajorTicks = 9;
constexpr int kMinorPerMajor = 4;
constexpr int kLabelEvery = 2;  // of the major ticks: five numbers are what fits on a dial this small

const QColor kFaceTop(0x2e, 0x33, 0x3a);
const QColor kFaceBottom(0x14, 0x17, 0x1b);
const QColor kFaceEdge(0x5a, 0x60, 0x68);
const QColor kScale(0xe8, 0xe8, 0xe8);
const QColor kNeedle(0xff, 0x7a, 0x1a);
const QColor kMarker(0xe8, 0x30, 0x30);
const QColor kFill(0xff, 0xb0, 0x40, 70);

int needleIndex(const QString &name)
{
    const auto it =
        std::find_if(kNeedleNames.begin(), kNeedleNames.end(), [&](const char *n) { return name == QLatin1String(n); });
    return it == kNeedleNames.end() ? -1 : int(it - kNeedleNames.begin());
}

// Where a value sits along the arc, 0 at its start and 1 at its end; beyond the scale it rests at the
// end, as a real needle rests on its stop.
double arcFraction(double value, double lo, double hi)
{
    // Written as a negation so that a NaN end is caught too; an empty scale would otherwise divide
    // by zero.
    if (!(hi > lo) || std::isnan(value))
        return 0;
    return std::clamp((value - lo) / (hi - lo), 0.0, 1.0);
}

double angleRadians(double fraction)
{
    return qDegreesToRadians(kStartDegrees + kSweepDegrees * fraction);
}

QPointF onArc(QPointF centre, double radius, double fraction)
{
    const double a = angleRadians(fraction);
    return centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

QString scaleLabel(double value, double span)
{
    // Summing steps leaves dust such as 4.4e-16 where the scale crosses zero.
    if (std::abs(value) < span * 1e-9)
        value = 0;
    return QString::number(value, 'g', 5);
}

// A number of the scale with its measured size, so that trying one radius after another needs no
// new measuring.
struct Label {
    QString text;
    double fraction;
    QSizeF size;
};

// Labels stand just outside the ring, their box touching it whatever the angle.
QRectF labelRect(const Label &label, QPointF centre, double radius, double gap)
{
    const double a = angleRadians(label.fraction);
    // The distance grows by the box's half extent along the angle: half its height at twelve
    // o'clock, half its width at three o'clock, a mix between them.
    const double reach =
        radius + gap + std::abs(std::sin(a)) * label.size.width() / 2 + std::abs(std::cos(a)) * label.size.height() / 2;
    QRectF r(QPointF(), label.size);
    r.moveCenter(onArc(centre, reach, label.fraction));
    return r;
}

// Measured around a hub at the origin, so the caller can work out from the result where the hub
// must go.
QRectF dialBounds(const std::vector<Label> &labels, double radius, double gap)
{
    // The cosine of -135 degrees is about -0.707, so the ends reach some 0.707 of the radius below
    // the hub.
    const double endDepth = -radius * std::cos(angleRadians(0));  // how far the arc's ends reach below the hub
    QRectF bounds(-radius, -radius, 2 * radius, radius + std::max(endDepth, radius * 0.15));
    for (const Label &l : labels)
        bounds |= labelRect(l, QPointF(), radius, gap);
    return bounds;
}

}  // namespace

DialWidget::DialWidget(QWidget *parent) : QWidget(parent)
{
    resize(sizeHint());
    // The face's rounded corners leave the window's colour showing. Filled here, they make the dial
    // opaque to the window, so a needle move repaints the dial alone, not every panel behind it.
    setAutoFillBackground(true);
}

QSize DialWidget::sizeHint() const
{
    const LayoutDesign design;
    return QSize(twipsToPixels(design.knobWidth, logicalDpiX()),
                 twipsToPixels(design.virtualFrameHeight, logicalDpiY()));
}

QSize DialWidget::minimumSizeHint() const
{
    return sizeHint() / 2;
}

double DialWidget::needleValue(const QString &name) const
{
    // An unknown name reads as 0, the same as a needle standing at 0, and without the warning that
    // setNeedleValue gives.
    const int i = needleIndex(name);
    return i < 0 ? 0 : needles_[size_t(i)];
}

void DialWidget::setNeedleValue(const QString &name, double value)
{
    const int i = needleIndex(name);
    if (i < 0) {
        qWarning("DialWidget: no needle named %s", qPrintable(name));
        return;
    }
    store(needles_[size_t(i)], value);
}

void DialWidget::setScaleMinimum(double value)
{
    store(scaleMinimum_, value);
}

void DialWidget::setScaleMaximum(double value)
{
    store(scaleMaximum_, value);
}

bool DialWidget::store(double &field, double value)
{
    // Two NaNs count as the same, or setting NaN again would repaint and signal every time. The
    // field is written before changed() goes out, so a slot that reads it back gets the new value.
    const bool same = field == value || (std::isnan(field) && std::isnan(value));
    if (same)
        return false;
    field = value;
    update();
    emit changed();
    return true;
}

// Built again only when the size, the scale's ends or the font change.
struct DialWidget::Scale {
    QSize size;
    qreal pixelRatio = 0;
    double lo = 0;
    double hi = 0;
    QFont font;
    double radius = 0;
    double major = 0;
    QPointF centre;
    QImage marks;  // the ring, the ticks and the numbers on a transparent picture

    // NaN ends must match themselves here as well, otherwise the picture would be built anew at
    // every paint.
    bool fits(QSize s, qreal ratio, double l, double h, const QFont &f) const
    {
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return size == s && pixelRatio == ratio && same(lo, l) && same(hi, h) && font == f;
    }
};

// Defaulted here, where Scale is complete, because deleting one needs its full definition.
DialWidget::~DialWidget() = default;

const DialWidget::Scale &DialWidget::scale()
{
    // Sorting the ends makes a swapped minimum and maximum draw the same dial.
    const double lo = std::min(scaleMinimum_, scaleMaximum_);
    const double hi = std::max(scaleMinimum_, scaleMaximum_);
    QFont font = this->font();
    font.setPixelSize(std::clamp(int(height() * 0.105), 7, 16));
    // Part of the cache key: a screen of another pixel density needs a picture of another
    // resolution.
    const qreal ratio = devicePixelRatioF();
    if (scale_ && scale_->fits(size(), ratio, lo, hi, font))
        return *scale_;

    auto s = std::make_unique<Scale>();
    s->size = size();
    s->pixelRatio = ratio;
    s->lo = lo;
    s->hi = hi;
    s->font = font;
    const double span = hi - lo;
    const QFontMetricsF metrics(font);

    std::vector<Label> labels;
    // (9 - 1) / 2 + 1 = 5 numbers at fractions 0, 0.25, 0.5, 0.75 and 1; a scale from -440 to 440
    // reads -440, -220, 0, 220, 440. Without a span there is a single number at the arc's start.
    const int labelCount = span > 0 ? (kMajorTicks - 1) / kLabelEvery + 1 : 1;
    for (int i = 0; i < labelCount; ++i) {
        const double f = labelCount > 1 ? double(i) / (labelCount - 1) : 0;
        const QString text = scaleLabel(lo + f * span, span);
        labels.push_back({text, f, QSizeF(metrics.horizontalAdvance(text), metrics.ascent())});
    }

    // The largest dial whose labels still fit, centred in what is left.
    const QRectF room = QRectF(rect()).adjusted(3, 3, -3, -3);
    const double gap = std::max(2.0, height() * 0.02);
    // The search starts at a radius too large to fit and shrinks by one pixel, as the room the
    // labels take depends on their texts and angles. It ends at about 8 even if they still do not
    // fit, so a tiny widget cannot drive the radius below zero.
    double radius = std::min(room.width(), room.height());
    QRectF bounds = dialBounds(labels, radius, gap);
    while (radius > 8 && (bounds.width() > room.width() || bounds.height() > room.height())) {
        radius -= 1;
        bounds = dialBounds(labels, radius, gap);
    }
    // The arc is open at the bottom, so the hub is not the middle of the drawing; this centres the
    // whole of it, labels included, and places the hub accordingly.
    const QPointF centre = room.center() - bounds.center();
    s->radius = radius;
    s->centre = centre;
    s->major = radius * 0.17;
    const double minor = radius * 0.08;

    // Sized in device pixels but painted in logical ones: a width of 100 at ratio 2 makes a
    // picture 200 pixels wide that still covers 100.
    s->marks = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    s->marks.setDevicePixelRatio(ratio);
    s->marks.fill(Qt::transparent);
    QPainter p(&s->marks);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kScale, 1));
    const QRectF ring(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    // The start is 90 + 135 = 225 degrees, or 3600 units; the sweep of -4320 units runs clockwise.
    p.drawArc(ring, qRound((90 - kStartDegrees) * 16), qRound(-kSweepDegrees * 16));
    // 8 * 4 = 32 steps give 33 ticks, and each fourth one is major. The numbers stand at ticks 0,
    // 8, 16, 24 and 32, all of them major.
    const int ticks = (kMajorTicks - 1) * kMinorPerMajor;
    for (int i = 0; i <= ticks; ++i) {
        const bool isMajor = i % kMinorPerMajor == 0;
        const double f = double(i) / ticks;
        p.setPen(QPen(kScale, isMajor ? 1.6 : 1.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(onArc(centre, radius, f), onArc(centre, radius - (isMajor ? s->major : minor), f));
    }
    p.setPen(kScale);
    for (const Label &l : labels)
        p.drawText(labelRect(l, centre, radius, gap), Qt::AlignCenter, l.text);
    p.end();

    scale_ = std::move(s);
    return *scale_;
}

void DialWidget::paintEvent(QPaintEvent *)
{
    const Scale &s = scale();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0, kFaceTop);
    shade.setColorAt(1, kFaceBottom);
    p.setPen(QPen(kFaceEdge, 1));
    p.setBrush(shade);
    const double corner = std::min(face.width(), face.height()) * 0.08;
    p.drawRoundedRect(face, corner, corner);

    const double lo = s.lo;
    const double hi = s.hi;
    const double span = hi - lo;
    const double radius = s.radius;
    const QPointF centre = s.centre;
    const double major = s.major;

    // Shading of the fill needles, from 0 to their value, under the ticks.
    for (Needle n : {FillMax, FillMin}) {
        const double v = needles_[n];
        // A fill needle at 0 has nothing to shade, and an empty scale has no place for it.
        if (v == 0 || std::isnan(v) || span <= 0)
            continue;
        // On a scale from -440 to 440, a value of 220 gives from 0.5 and to 0.75: the shading
        // starts at the top, 90 degrees, and sweeps -67.5, clockwise. A negative value turns the
        // sweep's sign and shades the other way.
        const double from = arcFraction(0, lo, hi), to = arcFraction(v, lo, hi);
        // The stroke is as wide as a major tick is long and runs half a tick inside the ring, so
        // it covers just the band of the ticks.
        const double r = radius - major / 2;
        QRectF ring(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
        p.setPen(QPen(kFill, major, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts from three o'clock, counter-clockwise, in 1/16 degree.
        const double startQt = 90 - (kStartDegrees + kSweepDegrees * from);
        const double sweepQt = -kSweepDegrees * (to - from);
        p.drawArc(ring, qRound(startQt * 16), qRound(sweepQt * 16));
    }

    p.drawImage(QPointF(0, 0), s.marks);

    // Full-scale markers: small red triangles inside the ticks, pointing at the scale.
    p.setPen(Qt::NoPen);
    p.setBrush(kMarker);
    const double markerSize = std::max(3.0, radius * 0.13);
    for (Needle n : {FullScaleMax, FullScaleMin}) {
        const double f = arcFraction(needles_[n], lo, hi);
        const double tipR = radius - major - 1;
        const double a = angleRadians(f);
        // The unit vector along the arc's tangent, scaled to half the triangle's base; at the top
        // of the dial it points right.
        const QPointF across(std::cos(a) * markerSize * 0.55, std::sin(a) * markerSize * 0.55);
        const QPointF base = onArc(centre, tipR - markerSize, f);
        p.drawPolygon(QPolygonF{onArc(centre, tipR, f), base + across, base - across});
    }

    // The reading: a tapered needle over a hub.
    const double f = arcFraction(needles_[Reading], lo, hi);
    const double a = angleRadians(f);
    // along points from the hub to the value, and across is the same vector turned by a quarter,
    // so the needle's corners need no further angles.
    const QPointF along(std::sin(a), -std::cos(a));
    const QPointF across(-along.y(), along.x());
    const double halfWidth = std::max(1.5, radius * 0.05);
    // The tip ends 2 pixels short of the ring, while the broad end reaches 0.18 of the radius
    // behind the hub.
    QPolygonF needle{centre + along * (radius - 2), centre + across * halfWidth - along * (radius * 0.18),
                     centre - across * halfWidth - along * (radius * 0.18)};
    p.setBrush(kNeedle);
    p.setPen(QPen(kNeedle.darker(160), 0.6));
    p.drawPolygon(needle);

    // Drawn last so that it covers the needle's middle; the shade's centre lies up and to the
    // left, which makes the hub look lit from there.
    const double hub = std::max(2.5, radius * 0.1);
    QRadialGradient hubShade(centre - QPointF(hub / 3, hub / 3), hub * 1.5);
    hubShade.setColorAt(0, QColor(0x9a, 0xa0, 0xa8));
    hubShade.setColorAt(1, QColor(0x30, 0x34, 0x3a));
    p.setBrush(hubShade);
    p.setPen(QPen(kFaceEdge, 0.8));
    p.drawEllipse(centre, hub, hub);
}

}  // namespace vantrel
