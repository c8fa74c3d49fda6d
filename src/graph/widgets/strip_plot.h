#pragma once

#include <qcustomplot.h>

namespace vantrel {

// The graph's QCustomPlot, drawn as one opaque picture. The plain plot clears its bottom paint buffer to
// transparent at every replot, fills the whole widget with its background and blends the buffer over it:
// two full-size fills and a full-size blend, which Qt spreads over its thread pool. Here the bottom buffer
// is filled with the background and copied to the screen, and the widget tells Qt it covers itself, so
// the window paints nothing beneath it.
class StripPlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit StripPlot(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class OpaqueBuffer;
    friend class OpaqueBuffer;
};

}  // namespace vantrel
