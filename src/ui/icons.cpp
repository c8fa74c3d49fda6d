/*
 * Draws the program's icons with painter calls instead of loading picture files. An icon's engine
 * hands each request to paintPicture, which maps a 24 by 24 grid onto the target, picks the
 * colours for the icon mode and calls the drawing function found in a table by IconId. One icon at
 * a time can also be drawn ahead on another thread, at the usual window icon sizes; its images
 * wait in a single shared slot. That has to be started before the icon is made, because an icon
 * takes its link to the images when it is created.
 */
#include "ui/icons.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <future>

namespace vantrel {

namespace {

// Every picture is drawn on a 24 by 24 grid and scaled to the rectangle asked for.
constexpr qreal kGrid = 24.0;

// Colours by role, so one drawing function serves both the coloured and the greyed picture. inkFor
// fills the fields by position, so a change of their order must be made there too.
struct Ink {
    QColor outline, paper, metal, dark, accent, go, halt, wood, glass, body;
};

Ink inkFor(QIcon::Mode mode)
{
    // Only the disabled mode is greyed; the active and selected modes share the normal colours.
    if (mode == QIcon::Disabled) {
        const QColor g1(150, 150, 150), g2(200, 200, 200), g3(120, 120, 120);
        return {g3, QColor(235, 235, 235), g2, g3, g1, g1, g1, g1, g2, g2};
    }
    return {QColor(30, 30, 30),    QColor(255, 255, 255), QColor(185, 190, 198), QColor(40, 55, 120),
            QColor(30, 110, 220),  QColor(20, 160, 40),   QColor(210, 30, 30),   QColor(150, 95, 45),
            QColor(170, 215, 245), QColor(245, 190, 30)};
}

// The width is in grid units and scales with the picture: 1.2 becomes 0.8 pixels at a side of 16
// and 2.4 at 48.
QPen outlinePen(const Ink &ink, qreal width = 1.2)
{
    return QPen(ink.outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with a folded corner and three text lines.
void drawPage(QPainter &p, const Ink &ink, const QRectF &r)
{
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(outlinePen(ink));
    p.setBrush(ink.paper);
    p.drawPath(sheet);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(ink.metal, 1.2));
    for (int i = 0; i < 3; ++i) {
        // The lines lie at 42, 60 and 78 percent of the height. For the 17 high sheet starting at
        // 3.5 that is 10.64, 13.7 and 16.76, all below the fold, which ends at 7.1.
        const qreal y = r.top() + r.height() * (0.42 + 0.18 * i);
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

// A thick arrow along x = cx from y0 to the head at y1.
void drawVerticalArrow(QPainter &p, const Ink &ink, qreal cx, qreal y0, qreal y1)
{
    // y grows downwards, so an upward arrow has the direction -1. The head's base lies 5 units
    // back from the tip: at 8 for an arrow from 21 to 3, at 16 for one from 3 to 21.
    const qreal dir = y1 < y0 ? -1 : 1;
    QPolygonF arrow;
    arrow << QPointF(cx - 2, y0) << QPointF(cx + 2, y0) << QPointF(cx + 2, y1 - dir * 5)
          << QPointF(cx + 5, y1 - dir * 5) << QPointF(cx, y1) << QPointF(cx - 5, y1 - dir * 5)
          << QPointF(cx - 2, y1 - dir * 5);
    p.setPen(outlinePen(ink, 1.0));
    p.setBrush(ink.accent);
    p.drawPolygon(arrow);
}

void drawSave(QPainter &p, const Ink &ink)
{
    QPainterPath disk;
    disk.moveTo(3, 3);
    disk.lineTo(18, 3);
    disk.lineTo(21, 6);
    disk.lineTo(21, 21);
    disk.lineTo(3, 21);
    disk.closeSubpath();
    p.setPen(outlinePen(ink));
    p.setBrush(ink.dark);
    p.drawPath(disk);
    p.setBrush(ink.metal);
    p.drawRect(QRectF(7, 3, 9, 6));
    p.setBrush(ink.dark);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(12.5, 4.2, 2, 3.6));
    p.setPen(outlinePen(ink, 0.8));
    p.setBrush(ink.paper);
    p.drawRect(QRectF(6, 12.5, 12, 8.5));
    p.setPen(QPen(ink.accent, 1.0));
    p.drawLine(QPointF(8, 15.5), QPointF(16, 15.5));
    p.drawLine(QPointF(8, 18), QPointF(16, 18));
}

void drawPrint(QPainter &p, const Ink &ink)
{
    p.setPen(outlinePen(ink));
    p.setBrush(ink.paper);
    p.drawRect(QRectF(7, 2.5, 10, 7));
    p.setBrush(ink.metal);
    // Drawn after the upper sheet to cover its lower edge, and before the lower sheet, which lies
    // over the front of the case.
    p.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2);
    p.setBrush(ink.go);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(18.5, 11.8), 1.2, 1.2);
    p.setPen(outlinePen(ink));
    p.setBrush(ink.paper);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    p.setPen(QPen(ink.dark, 1.0));
    p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
    p.drawLine(QPointF(8.5, 19.3), QPointF(13.5, 19.3));
}

void drawPlay(QPainter &p, const Ink &ink)
{
    QPolygonF triangle;
    triangle << QPointF(6.5, 3.5) << QPointF(20, 12) << QPointF(6.5, 20.5);
    p.setPen(outlinePen(ink));
    p.setBrush(ink.go);
    p.drawPolygon(triangle);
}

void drawStop(QPainter &p, const Ink &ink)
{
    p.setPen(outlinePen(ink));
    p.setBrush(ink.halt);
    p.drawRoundedRect(QRectF(5, 5, 14, 14), 1.5, 1.5);
}

void drawPageUp(QPainter &p, const Ink &ink)
{
    drawPage(p, ink, QRectF(2.5, 3.5, 12, 17));
    // The arrow comes last because its head reaches from 12.5 to 22.5 and so overlaps the sheet,
    // which ends at 14.5.
    drawVerticalArrow(p, ink, 17.5, 21, 3);
}

void drawPageDown(QPainter &p, const Ink &ink)
{
    drawPage(p, ink, QRectF(2.5, 3.5, 12, 17));
    drawVerticalArrow(p, ink, 17.5, 3, 21);
}

void drawReset(QPainter &p, const Ink &ink)
{
    // A waste bin: lid with handle, tapered body, three ribs.
    p.setPen(outlinePen(ink));
    p.setBrush(ink.metal);
    p.drawRect(QRectF(9.5, 2.5, 5, 2));
    p.drawRoundedRect(QRectF(4, 4.5, 16, 3), 1, 1);
    QPolygonF body;
    body << QPointF(5.5, 7.5) << QPointF(18.5, 7.5) << QPointF(17, 21.5) << QPointF(7, 21.5);
    p.drawPolygon(body);
    p.setPen(QPen(ink.outline, 1.2));
    for (qreal x : {9.5, 12.0, 14.5})
        p.drawLine(QPointF(x, 10), QPointF(x + (x - 12) * 0.15, 19.5));
}

void drawZoom(QPainter &p, const Ink &ink)
{
    // The handle goes first, so that the lens covers its inner end.
    p.setPen(QPen(ink.wood, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
    p.setPen(outlinePen(ink, 2.0));
    p.setBrush(ink.glass);
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(QPen(ink.paper, 1.3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock; this
    // glint runs from 100 to 170 degrees, at the upper left.
    p.drawArc(QRectF(6, 6, 8, 8), 100 * 16, 70 * 16);
}

void drawHelp(QPainter &p, const Ink &ink)
{
    p.setPen(outlinePen(ink, 1.0));
    p.setBrush(ink.accent);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    // The question mark as strokes, so that it does not depend on the fonts installed.
    QPainterPath hook;
    hook.moveTo(8.6, 9.2);
    hook.cubicTo(8.6, 5.2, 15.4, 5.2, 15.4, 9.2);
    hook.cubicTo(15.4, 11.6, 12, 11.8, 12, 14.4);
    p.setPen(QPen(ink.paper, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the open path would be filled with the accent brush still set from the disc.
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.paper);
    p.drawEllipse(QPointF(12, 18), 1.7, 1.7);
}

void drawExit(QPainter &p, const Ink &ink)
{
    // An open door with an arrow leaving through it.
    p.setPen(outlinePen(ink));
    p.setBrush(ink.paper);
    p.drawRect(QRectF(3, 2.5, 11, 19));
    QPolygonF door;
    door << QPointF(3, 2.5) << QPointF(9.5, 5) << QPointF(9.5, 23) << QPointF(3, 21.5);
    p.setBrush(ink.wood);
    p.drawPolygon(door);
    p.setBrush(ink.outline);
    p.drawEllipse(QPointF(8, 13), 0.8, 0.8);
    QPolygonF arrow;
    arrow << QPointF(11, 10.5) << QPointF(16, 10.5) << QPointF(16, 7) << QPointF(22, 12) << QPointF(16, 17)
          << QPointF(16, 13.5) << QPointF(11, 13.5);
    p.setPen(outlinePen(ink, 1.0));
    p.setBrush(ink.go);
    p.drawPolygon(arrow);
}

void drawProgram(QPainter &p, const Ink &ink)
{
    // A handheld multimeter: case, LCD with digits, range dial and two probe jacks.
    p.setPen(outlinePen(ink));
    p.setBrush(ink.body);
    p.drawRoundedRect(QRectF(4.5, 1.5, 15, 21), 2.5, 2.5);
    p.setBrush(ink.dark);
    p.drawRect(QRectF(6.5, 3.5, 11, 5.5));
    p.setPen(QPen(ink.glass, 0.9));
    // The digits are outlines only, so the dark display shows through them.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(7.8 + i * 3.2, 4.6, 2.0, 3.3));
    p.setPen(outlinePen(ink));
    p.setBrush(ink.metal);
    p.drawEllipse(QPointF(12, 14), 3.6, 3.6);
    p.setPen(QPen(ink.outline, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 14), QPointF(13.8, 11.2));
    p.setPen(outlinePen(ink, 0.8));
    p.setBrush(ink.halt);
    p.drawEllipse(QPointF(9, 20), 1.3, 1.3);
    p.setBrush(ink.outline);
    p.drawEllipse(QPointF(15, 20), 1.3, 1.3);
}

// Two chevrons, for the button that opens what a bar has no room to show.
void drawMore(QPainter &p, const Ink &ink, bool down)
{
    // Turns the right-pointing chevrons downwards: a point (x, y) lands on (24 - y, x), so the tip
    // at (22, 12) moves to (12, 22). The transform stays on the painter until paintPicture
    // restores it.
    if (down) {
        p.translate(kGrid, 0);
        p.rotate(90);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink.outline);
    for (qreal x : {4.0, 12.0}) {
        const QPointF chevron[] = {{x, 4}, {x + 4, 4}, {x + 10, 12}, {x + 4, 20}, {x, 20}, {x + 6, 12}};
        p.drawPolygon(chevron, int(std::size(chevron)));
    }
}

void drawMoreAcross(QPainter &p, const Ink &ink)
{
    drawMore(p, ink, false);
}

void drawMoreDown(QPainter &p, const Ink &ink)
{
    drawMore(p, ink, true);
}

using Painter = void (*)(QPainter &, const Ink &);

// Indexed by the value of IconId, so the order must be that of the enumeration.
constexpr Painter kPainters[] = {drawSave, drawPrint, drawPlay, drawStop,       drawPageUp,   drawPageDown, drawReset,
                                 drawZoom, drawHelp,  drawExit, drawMoreAcross, drawMoreDown, drawProgram};
// Catches a missing or surplus entry as long as Program stays the last icon, but not two entries
// in the wrong order.
static_assert(std::size(kPainters) == std::size_t(IconId::Program) + 1);

void paintPicture(QPainter &painter, IconId id, const QRect &rect, QIcon::Mode mode)
{
    // Keep the picture square and centred in whatever rectangle the button offers.
    const qreal side = qMin(rect.width(), rect.height());
    // The drawing functions change pen, brush and transform freely; saving here and restoring
    // below keeps that from the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A 40 by 24 rectangle gives a side of 24, so the picture is moved 8 to the right and not
    // scaled.
    painter.translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
    painter.scale(side / kGrid, side / kGrid);
    kPainters[int(id)](painter, inkFor(mode));
    painter.restore();
}

// The sizes a window's icon is taken at when its native window is made, for an icon that names none.
constexpr int kWindowIconSides[] = {16, 32, 64, 128};

// Pictures in the normal mode by side, drawn ahead; a QPixmap is painted on an image of this format.
using Drawings = QHash<int, QImage>;

// Runs on a worker thread, hence QImage: unlike QPixmap, it may be painted on outside the GUI
// thread.
Drawings drawAtWindowIconSizes(IconId id)
{
    Drawings drawn;
    for (int side : kWindowIconSides) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the pictures do not cover their whole square.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintPicture(painter, id, image.rect(), QIcon::Normal);
        // Ended first, so that the hash receives a finished image no painter is still working on.
        painter.end();
        drawn.insert(side, image);
    }
    return drawn;
}

struct DrawnAhead {
    IconId id;
    std::shared_future<Drawings> drawings;
};

// The one slot for an icon drawn ahead. Until drawIconAhead fills it, its future is empty and
// icons are painted on demand. Nothing locks it, so its users must stay on one thread.
DrawnAhead &drawnAhead()
{
    static DrawnAhead ahead{IconId::Program, {}};
    return ahead;
}

class PaintedIconEngine final : public QIconEngine {
public:
    PaintedIconEngine(IconId id, std::shared_future<Drawings> drawn) : id_(id), drawn_(std::move(drawn)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        paintPicture(*painter, id_, rect, mode);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The validity test has to come first, as get() must not be called on an empty future. The
        // images exist only for the normal mode and for squares.
        if (drawn_.valid() && mode == QIcon::Normal && size.width() == size.height()) {
            // Waits here if the drawing is still under way. A side that was not drawn, such as 24,
            // yields a null image and is painted below.
            const QImage image = drawn_.get().value(size.width());
            if (!image.isNull())
                return QPixmap::fromImage(image);
        }
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // The copy shares the future, so the pictures drawn ahead serve it as well.
    QIconEngine *clone() const override { return new PaintedIconEngine(id_, drawn_); }

private:
    IconId id_;
    std::shared_future<Drawings> drawn_;
};

}  // namespace

// The QIcon takes ownership of the engine. An icon other than the one in the slot gets an empty
// future and paints each request itself.
QIcon vantrelIcon(IconId id)
{
    const DrawnAhead &ahead = drawnAhead();
    return QIcon(new PaintedIconEngine(id, ahead.id == id ? ahead.drawings : std::shared_future<Drawings>()));
}

void drawIconAhead(IconId id)
{
    // launch::async forces a thread of its own; a deferred task would only draw once the first
    // icon asked. The future is shared because several engines may read it. Replacing an earlier,
    // unfinished drawing that no icon holds waits for it to end.
    drawnAhead() = {id, std::async(std::launch::async, drawAtWindowIconSizes, id).share()};
}

}  // namespace vantrel
