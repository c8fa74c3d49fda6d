#pragma once
// GRAPH_CWGraph: the strip chart of the main window, the graph contract on QCustomPlot.
// Plot "Plot-1", axes "XAxis" and "YAxis-1", cursors "Cursor-1" and "Cursor-2" are the object names
// of the QCustomPlot parts that draw them.
//
// Inner working, ours to choose:
// - the values are kept here (ValueEnvelope) and QCustomPlot is only handed what the visible range
//   needs, a few points per pixel column with each column's minimum and maximum;
// - a zoom box or a pan by the user switches the automatic flag of each axis it moved off;
// - fitting an empty plot gives 0..10; fitting X gives 0..last point (0..1 for one point), Y the
//   values' span (a single value v gives v +/- 10 %, or +/-1 for 0); no outward rounding; a range of
//   no width is widened the same way;
// - the screen draws the cursors with the zoom box on a buffered layer of their own, so moving a
//   cursor does not redraw the data; setting the automatic flag on refits at the next append;
// - setting one end past the other keeps the old span (min 37 on 0..10 gives 37..47), so the two
//   ends can be set one after the other in either order;
// - in cursor mode a press within a few pixels of a visible cursor's line drags it (cursor 1 when
//   both are there); a snapping cursor sits on the nearest point, its Y that point's value;
// - with time-of-day labels the X axis is captioned "Time of Day" whatever caption the rules set, and
//   axisCaption() still gives the rules' caption; the cursors and the read-outs keep the point numbers.
#include "graph/graph_control.h"
#include "graph/point_stamps.h"
#include "graph/value_envelope.h"
#include "graph/zoom_history.h"

#include <QImage>
#include <QWidget>

class QCustomPlot;
class QCPAxis;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemText;
class QCPItemTracer;
class QCPLayer;
class QMouseEvent;
class QPaintEvent;
class QPaintDevice;

namespace vantrel {

class LabelFormatTicker;
class TimeLabelTicker;

// The X caption while the axis is labelled with the time of day.
inline constexpr char kTimeOfDayCaption[] = "Time of Day";

class GraphWidget : public QWidget, public GraphControl {
    Q_OBJECT
public:
    explicit GraphWidget(QWidget *parent = nullptr);
    ~GraphWidget() override;

    using GraphControl::appendValue;
    void appendValue(double value, int step) override;
    void appendMessage(double standIn) override;
    void clearData() override;
    int pointCount() const override;
    void stampNewestPoint(qint64 localSeconds) override;

    double axisMinimum(GraphAxis axis) const override;
    double axisMaximum(GraphAxis axis) const override;
    void setAxisMinimum(GraphAxis axis, double value) override;
    void setAxisMaximum(GraphAxis axis, double value) override;
    void setAxisRange(GraphAxis axis, double minimum, double maximum) override;
    bool axisAutomatic(GraphAxis axis) const override;
    void setAxisAutomatic(GraphAxis axis, bool on) override;
    void fitAxis(GraphAxis axis) override;
    QString axisCaption(GraphAxis axis) const override;
    void setAxisCaption(GraphAxis axis, const QString &caption) override;
    QString axisLabelFormat(GraphAxis axis) const override;
    void setAxisLabelFormat(GraphAxis axis, const QString &format) override;
    bool axisGridLines(GraphAxis axis) const override;
    void setAxisGridLines(GraphAxis axis, bool on) override;

    int lineWidth() const override;
    void setLineWidth(int width) override;
    LineStyle lineStyle() const override;
    void setLineStyle(LineStyle style) override;
    PointStyle pointStyle() const override;
    void setPointStyle(PointStyle style) override;
    bool fillToBase() const override;
    void setFillToBase(bool on) override;
    GraphColours colours() const override;
    void setColours(const GraphColours &colours) override;

    GraphMode graphMode() const override;
    void setGraphMode(GraphMode mode) override;

    double cursorX(int cursor) const override;
    double cursorY(int cursor) const override;
    void setCursorX(int cursor, double x) override;
    bool cursorVisible(int cursor) const override;
    void setCursorVisible(int cursor, bool visible) override;
    void setCursorSnap(int cursor, bool snap) override;

    SpanSummary spanSummary(int first, int last) const override;
    QString cornerNote() const override;
    void setCornerNote(const QString &text) override;
    LimitLines limitLines() const override { return limitLines_; }
    void setLimitLines(const LimitLines &lines) override;

    void redraw() override;

    // The X axis labelled with the time of day the points were logged at (true), or with their numbers.
    bool timeOfDayLabels() const;
    void setTimeOfDayLabels(bool on);
    const PointStamps &pointStamps() const { return stamps_; }

    // The graph as drawn now, at `scale` times the widget's resolution (what printing uses).
    QImage image(double scale = 1.0);
    // The graph as drawn now, vectorized onto `device` at width x height of its units (PDF, SVG).
    bool drawOn(QPaintDevice &device, int width, int height);

    // The drawing surface, for tests and benchmarks that press the mouse on it or replot at once.
    QCustomPlot *plot() const { return plot_; }
    // The value of point `index` as appended (0 <= index < pointCount()).
    double pointValue(int index) const { return values_.value(index); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // While the user drags a cursor: its number (1 or 2) and its new position.
    void cursorMoved(int cursor, double x, double y);
    // In Zoom mode: the wheel turned by `notches` (positive: away from the user) over key `key`.
    void wheelTurned(double key, double notches);
    // In Zoom mode: a zoom box has changed the view, which was `before`.
    void zoomedByUser(const vantrel::ZoomView &before);

private:
    struct Cursor {
        QCPItemTracer *tracer = nullptr;
        double x = 0;
        double y = 0;
        bool visible = false;
        bool snap = false;
    };
    struct FedView {
        double lo = 0;
        double hi = 0;
        int columns = 0;
        int count = -1;
        unsigned clears = 0;
    };

    QCPAxis *axisOf(GraphAxis axis) const;
    LabelFormatTicker *tickerOf(GraphAxis axis) const;
    bool &automaticOf(GraphAxis axis);
    void applyRange(GraphAxis axis, double minimum, double maximum);
    void fitRange(GraphAxis axis);
    void applyPen();
    void applyColours();
    void showXCaption();
    void append(double value, bool message, int step = kUnknownStep);
    Cursor *cursorAt(int cursor);
    const Cursor *cursorAt(int cursor) const;
    void placeCursor(Cursor &cursor, double x, double y);
    void snapCursor(Cursor &cursor, double x);
    void refeedIfNeeded();
    void onRangeChanged(GraphAxis axis);
    void onMousePress(QMouseEvent *event);
    void onMouseMove(QMouseEvent *event);
    void onMouseRelease(QMouseEvent *event);
    // Gives the cursors' layer its own paint buffer while something on it is shown; true if that changed.
    bool bufferCursorLayerIfShown();
    void replotCursors();
    void scheduleReplot();
    void replotBeforePaint(const QPaintEvent &event);

    QCustomPlot *plot_ = nullptr;
    QCPGraph *graph_ = nullptr;
    QCPLayer *cursorLayer_ = nullptr;
    QSharedPointer<TimeLabelTicker> xTicker_;
    QSharedPointer<LabelFormatTicker> yTicker_;
    ValueEnvelope values_;
    PointStamps stamps_;
    QString xCaption_;  // as the rules set it
    FedView fed_;
    unsigned clears_ = 0;  // a clear makes what was fed stale even when count and range come out the same
    bool autoX_ = true;
    bool autoY_ = true;
    int settingRange_ = 0;  // > 0 while the range is set by the program, not by the user's gestures
    int lineWidth_ = 0;
    LineStyle lineStyle_ = LineStyle::Solid;
    PointStyle pointStyle_ = PointStyle::None;
    bool fill_ = false;
    GraphColours colours_;
    GraphMode mode_ = GraphMode::Zoom;
    Cursor cursors_[2];
    QCPItemText *note_ = nullptr;
    LimitLines limitLines_;
    QCPItemStraightLine *limitItems_[2] = {nullptr, nullptr};  // "HighLimit", "LowLimit"
    int dragging_ = 0;                                         // cursor number being dragged, 0 for none
    int inCursorMove_ = 0;                                     // > 0 while the cursor-moved signal is out
    bool painted_ = false;                                     // the plot has been on screen once
    bool replotPending_ = false;                               // a redraw is queued and none has run since
    bool zoomBox_ = false;                                     // a zoom drag is on
    ZoomView viewAtPress_;                                     // the view as the zoom drag began
    bool boxZoomArmed_ = false;                                // from a zoom drag's press until the range it sets
};

}  // namespace vantrel
