#include "ui/quiet_scroll_bar.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace vantrel {

namespace {
// The most rows a fill may cover and stay on the painting thread.
constexpr int kBandRows = 95;
}  // namespace

QuietScrollBar::QuietScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {}

QuietScrollBar::Look QuietScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The slider's place and length, and the arrows, which styles grey out at either end.
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void QuietScrollBar::sliderChange(SliderChange change)
{
    if (change == SliderOrientationChange) {
        QScrollBar::sliderChange(change);
        return;
    }
    // A repaint is never sooner than the event loop, so neither is the look's check.
    if (!checkPending_) {
        checkPending_ = true;
        QMetaObject::invokeMethod(this, &QuietScrollBar::updateIfChanged, Qt::QueuedConnection);
    }
}

void QuietScrollBar::updateIfChanged()
{
    checkPending_ = false;
    if (look() != shown_)
        update();
}

void QuietScrollBar::paintEvent(QPaintEvent *event)
{
    // Whatever asked for the paint (a change, a resize, the style, an exposure), this is what is shown now.
    shown_ = look();
    // Pressed or under the pointer, the bar shows parts as pressed or lit, which only QScrollBar knows; and
    // only a bar that fills its own background can be drawn apart from what lies beneath it.
    if (!autoFillBackground() || underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        QScrollBar::paintEvent(event);
        return;
    }
    // What QScrollBar draws with nothing pressed or lit, a band of rows at a time, each on a picture of its
    // own: Qt spreads a fill of 96 rows or more over its thread pool, however narrow, and waking a dozen
    // threads for a few thousand pixels costs far more than filling them here. A picture's edges clip
    // whatever the style draws (a style may set clips of its own), so every pixel comes out as it was.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const QRect dirty = event->rect();
    const qreal ratio = devicePixelRatioF();
    QImage band(QSize(dirty.width(), kBandRows) * ratio, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    QPainter screen(this);
    for (int top = dirty.top(); top <= dirty.bottom(); top += kBandRows) {
        {
            QPainter painter(&band);
            painter.translate(-dirty.left(), -top);
            painter.fillRect(QRect(dirty.left(), top, dirty.width(), kBandRows), palette().brush(backgroundRole()));
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        }
        screen.drawImage(
            QPoint(dirty.left(), top), band,
            QRect(QPoint(0, 0), QSize(dirty.width(), std::min(kBandRows, dirty.bottom() + 1 - top)) * ratio));
    }
}

}  // namespace vantrel
