#pragma once

#include <QRect>
#include <QScrollBar>

namespace vantrel {

// A scroll bar that repaints only when what it shows changes. A long log grows by a line a sample, and a
// plain bar repaints at every change of its range, although past a few hundred lines the slider moves by
// less than a pixel. The look is compared once the changes in hand are done: a new range comes before the
// value that keeps the bar at its end, and that moment between the two is never shown. The bar's
// gradients are tall fills, which Qt would spread over its thread pool; it draws them in bands instead.
class QuietScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit QuietScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look &) const = default;
    };
    Look look() const;
    void updateIfChanged();

    Look shown_;
    bool checkPending_ = false;
};

}  // namespace vantrel
