#pragma once
// The graph's corner note: a QCPItemText that lays out its text once and draws the picture it made
// until the text or its look changes. The note rides on every redraw of the graph, and laying out
// five lines of text each time cost more than drawing a small log.
#include <QPixmap>
#include <qcustomplot.h>

namespace vantrel {

class NoteText : public QCPItemText {
public:
    explicit NoteText(QCustomPlot *plot) : QCPItemText(plot) {}

protected:
    void draw(QCPPainter *painter) override;

private:
    // What the picture was made from; any difference makes it anew.
    struct Look {
        QString text;
        QFont font;
        QColor colour;
        QBrush brush;
        QPen pen;
        QMargins padding;
        Qt::Alignment textAlignment;
        Qt::Alignment positionAlignment;
        qreal pixelRatio = 0;
        int renderHints = 0;
        QPointF shift;
        bool operator==(const Look &) const = default;
    };
    Look lookNow(const QCPPainter &painter) const;
    bool drawsAsPicture(const QCPPainter &painter) const;
    void makePicture(QCPPainter &painter, const Look &look);

    Look look_;
    QPixmap picture_;  // the box and its text, as QCPItemText draws them
    QPoint offset_;    // where the picture's corner lies from the note's position
};

}  // namespace vantrel
