#include "graph/widgets/strip_plot.h"

namespace vantrel {

// The bottom buffer: every layer below the first buffered one is drawn into it. It ignores the transparent
// colour the plot clears it with and takes the plot's background instead, so it needs no alpha.
class StripPlot::OpaqueBuffer : public QCPAbstractPaintBuffer {
public:
    OpaqueBuffer(const StripPlot &plot, const QSize &size, double devicePixelRatio)
        : QCPAbstractPaintBuffer(size, devicePixelRatio), plot_(plot)
    {
        OpaqueBuffer::reallocateBuffer();
    }

    QCPPainter *startPainting() override
    {
        auto *painter = new QCPPainter(&image_);
        painter->setRenderHint(QPainter::Antialiasing);
        return painter;
    }

    void draw(QCPPainter *painter) const override
    {
        if (!painter || !painter->isActive())
            return;
        const QPainter::CompositionMode mode = painter->compositionMode();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(0, 0, image_);
        painter->setCompositionMode(mode);
    }

    void clear(const QColor &) override { image_.fill(background()); }

protected:
    void reallocateBuffer() override
    {
        setInvalidated();
        image_ = QImage(mSize * mDevicePixelRatio, QImage::Format_RGB32);
        image_.setDevicePixelRatio(mDevicePixelRatio);
        image_.fill(background());
    }

private:
    QColor background() const
    {
        const QBrush &brush = plot_.mBackgroundBrush;
        return brush.style() == Qt::NoBrush ? plot_.palette().color(QPalette::Window) : brush.color();
    }

    const StripPlot &plot_;
    QImage image_;
};

StripPlot::StripPlot(QWidget *parent) : QCustomPlot(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The plot adds its first buffer only when it has none; later set-ups keep it, as they keep any.
    mPaintBuffers.clear();
    mPaintBuffers.append(
        QSharedPointer<QCPAbstractPaintBuffer>(new OpaqueBuffer(*this, viewport().size(), bufferDevicePixelRatio())));
}

void StripPlot::paintEvent(QPaintEvent *)
{
    QCPPainter painter(this);
    if (!painter.isActive())
        return;
    // The first buffer covers the whole widget, so there is no background to fill first.
    for (const QSharedPointer<QCPAbstractPaintBuffer> &buffer : std::as_const(mPaintBuffers))
        buffer->draw(&painter);
}

}  // namespace vantrel
