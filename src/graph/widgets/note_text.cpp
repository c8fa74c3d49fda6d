#include "graph/widgets/note_text.h"

#include <cmath>

namespace vantrel {

namespace {

// The part of a pixel the painter is shifted by: QCPPainter moves half a pixel while it antialiases.
QPointF subPixelShift(const QCPPainter &painter)
{
    const QTransform &t = painter.transform();
    return {t.dx() - std::floor(t.dx()), t.dy() - std::floor(t.dy())};
}

}  // namespace

bool NoteText::drawsAsPicture(const QCPPainter &painter) const
{
    // An export or a print draws the text itself, at the resolution of its device. On the screen the
    // picture is the same pixels only where nothing shows through the box and it lies on whole pixels.
    if (painter.modes().testFlag(QCPPainter::pmNoCaching) || painter.modes().testFlag(QCPPainter::pmVectorized))
        return false;
    const QPointF at = position->pixelPosition();
    const QBrush box = mainBrush();
    return qFuzzyIsNull(rotation()) && box.style() == Qt::SolidPattern && box.color().alpha() == 255
           && mainPen().style() == Qt::NoPen && at.x() == std::round(at.x()) && at.y() == std::round(at.y())
           && painter.transform().type() <= QTransform::TxTranslate;
}

NoteText::Look NoteText::lookNow(const QCPPainter &painter) const
{
    return {text(),
            mainFont(),
            mainColor(),
            mainBrush(),
            mainPen(),
            padding(),
            textAlignment(),
            positionAlignment(),
            painter.device() ? painter.device()->devicePixelRatioF() : 1.0,
            int(painter.renderHints()),
            subPixelShift(painter)};
}

void NoteText::makePicture(QCPPainter &painter, const Look &look)
{
    // The same rectangles as QCPItemText draws, from the metrics of the painter it would draw with.
    painter.save();
    painter.setFont(look.font);
    QRect textRect = painter.fontMetrics().boundingRect(0, 0, 0, 0, Qt::TextDontClip | look.textAlignment, look.text);
    painter.restore();
    const QMargins &pad = look.padding;
    QRect boxRect = textRect.adjusted(-pad.left(), -pad.top(), pad.right(), pad.bottom());
    const QPoint corner = getTextDrawPoint(QPointF(0, 0), boxRect, look.positionAlignment).toPoint();
    textRect.moveTopLeft(corner + QPoint(pad.left(), pad.top()));
    boxRect.moveTopLeft(corner);
    offset_ = corner;

    // Shifted as the painter is, the box's antialiased edges reach one pixel further right and down.
    picture_ = QPixmap((QSizeF(boxRect.size() + QSize(1, 1)) * look.pixelRatio).toSize());
    picture_.setDevicePixelRatio(look.pixelRatio);
    picture_.fill(Qt::transparent);
    QCPPainter p(&picture_);
    p.setRenderHints(QPainter::RenderHints(look.renderHints));
    p.translate(QPointF(-corner) + look.shift);
    p.setPen(look.pen);
    p.setBrush(look.brush);
    p.drawRect(boxRect);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look.colour));
    p.setFont(look.font);
    p.drawText(textRect, Qt::TextDontClip | look.textAlignment, look.text);
}

void NoteText::draw(QCPPainter *painter)
{
    if (!drawsAsPicture(*painter)) {
        QCPItemText::draw(painter);
        return;
    }
    if (const Look look = lookNow(*painter); picture_.isNull() || !(look == look_)) {
        makePicture(*painter, look);
        look_ = look;
    }
    const QPoint at = position->pixelPosition().toPoint() + offset_;
    if (!QRect(at, picture_.deviceIndependentSize().toSize()).intersects(clipRect()))
        return;
    // The shift is in the picture already; it is laid on whole pixels.
    painter->save();
    const QTransform &t = painter->transform();
    painter->setTransform(QTransform::fromTranslate(std::floor(t.dx()), std::floor(t.dy())));
    painter->drawPixmap(at, picture_);
    painter->restore();
}

}  // namespace vantrel
