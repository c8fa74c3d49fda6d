#include "ui/quiet_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace vantrel {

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
    QScrollBar::paintEvent(event);
}

}  // namespace vantrel
