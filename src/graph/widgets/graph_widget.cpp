#include "graph/widgets/graph_widget.h"
#include "graph/widgets/note_text.h"

#include "graph/widgets/label_format_ticker.h"
#include "graph/widgets/strip_plot.h"
#include "graph/widgets/time_label_ticker.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel {

namespace {

struct LineStyleEntry {
    QCPGraph::LineStyle line;
    Qt::PenStyle pen;
};

// Indexed by LineStyle.
constexpr std::array<LineStyleEntry, 5> kLineStyles{{
    {QCPGraph::lsLine, Qt::SolidLine},
    {QCPGraph::lsStepLeft, Qt::SolidLine},
    {QCPGraph::lsLine, Qt::DashLine},
    {QCPGraph::lsLine, Qt::DotLine},
    {QCPGraph::lsLine, Qt::DashDotLine},
}};

struct PointStyleEntry {
    QCPScatterStyle::ScatterShape shape;
    bool solid;
};

// Indexed by PointStyle.
constexpr std::array<PointStyleEntry, 7> kPointStyles{{
    {QCPScatterStyle::ssNone, false},
    {QCPScatterStyle::ssSquare, false},
    {QCPScatterStyle::ssSquare, true},
    {QCPScatterStyle::ssDiamond, false},
    {QCPScatterStyle::ssDiamond, true},
    {QCPScatterStyle::ssStar, false},
    {QCPScatterStyle::ssCross, false},
}};

constexpr double kPointSize = 6;
constexpr int kCursorGrabPixels = 6;
constexpr double kEmptyMinimum = 0;
constexpr double kEmptyMaximum = 10;
constexpr Rgb kCursorColours[2] = {0x00FFFF, 0xFF00FF};

QColor colourOf(Rgb rgb)
{
    return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

// A range QCustomPlot accepts: finite, lower below upper.
QCPRange usableRange(double minimum, double maximum)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
    if (!(maximum - minimum > std::abs(maximum) * 1e-12)) {
        const double half = minimum == 0 ? 1.0 : std::abs(minimum) * 0.1;
        minimum -= half;
        maximum += half;
    }
    return QCPRange(minimum, maximum);
}

// Ranges set by the program are told apart from the user's zoom and pan by this guard.
class ProgramRange {
public:
    explicit ProgramRange(int &depth) : depth_(depth) { ++depth_; }
    ~ProgramRange() { --depth_; }
    ProgramRange(const ProgramRange &) = delete;
    ProgramRange &operator=(const ProgramRange &) = delete;

private:
    int &depth_;
};

}  // namespace

GraphWidget::GraphWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GRAPH_CWGraph"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    plot_ = new StripPlot(this);
    // QCustomPlot redraws on every resize; at a size of zero its layer buffers cannot be painted on.
    plot_->setMinimumSize(1, 1);
    plot_->installEventFilter(this);
    layout->addWidget(plot_);

    plot_->setNoAntialiasingOnDrag(true);

    plot_->xAxis->setObjectName(QStringLiteral("XAxis"));
    plot_->yAxis->setObjectName(QStringLiteral("YAxis-1"));
    xTicker_.reset(new TimeLabelTicker(stamps_, *plot_->xAxis));
    yTicker_.reset(new LabelFormatTicker);
    plot_->xAxis->setTicker(xTicker_);
    plot_->yAxis->setTicker(yTicker_);
    for (QCPAxis *axis : {plot_->xAxis, plot_->yAxis}) {
        axis->setSubTicks(false);
        axis->grid()->setSubGridVisible(false);
    }

    graph_ = plot_->addGraph();
    graph_->setName(QStringLiteral("Plot-1"));
    graph_->setObjectName(QStringLiteral("Plot-1"));
    graph_->setAdaptiveSampling(true);

    // Every buffered layer costs a clear and a full-size composite on each repaint, so the cursors with
    // the zoom box (never shown together) and the note get a buffer of their own only while one of them
    // is shown, to be redrawn without the data; otherwise they are drawn with the graph.
    plot_->addLayer(QStringLiteral("cursors"), plot_->layer(QStringLiteral("overlay")), QCustomPlot::limAbove);
    cursorLayer_ = plot_->layer(QStringLiteral("cursors"));
    cursorLayer_->setMode(QCPLayer::lmLogical);
    plot_->layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    plot_->selectionRect()->setLayer(cursorLayer_);
    plot_->selectionRect()->setPen(QPen(Qt::white, 0, Qt::DashLine));
    plot_->selectionRect()->setBrush(QColor(255, 255, 255, 40));
    for (int i = 0; i < 2; ++i) {
        auto *tracer = new QCPItemTracer(plot_);
        tracer->setObjectName(QStringLiteral("Cursor-%1").arg(i + 1));
        tracer->setLayer(cursorLayer_);
        tracer->setStyle(QCPItemTracer::tsCrosshair);
        tracer->setPen(QPen(colourOf(kCursorColours[i]), 0, i == 0 ? Qt::SolidLine : Qt::DashLine));
        tracer->setSelectable(false);
        tracer->setVisible(false);
        tracer->position->setCoords(0, 0);
        cursors_[i].tracer = tracer;
    }
    // On the cursors' layer: the note changes with every cursor move, and that must not redraw the data.
    note_ = new NoteText(plot_);
    note_->setObjectName(QStringLiteral("CornerNote"));
    note_->setLayer(cursorLayer_);
    note_->setSelectable(false);
    note_->position->setType(QCPItemPosition::ptAxisRectRatio);
    note_->position->setCoords(0, 0);
    note_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    note_->setTextAlignment(Qt::AlignLeft);
    note_->setPadding(QMargins(6, 4, 6, 4));
    note_->setVisible(false);
    // With the data, not on the cursors' layer: they change only as an alarm begins or ends.
    for (int i = 0; i < 2; ++i) {
        auto *line = new QCPItemStraightLine(plot_);
        line->setObjectName(QLatin1String(i == 0 ? "HighLimit" : "LowLimit"));
        line->setPen(QPen(colourOf(kLimitLineColour), 1, Qt::DashLine));
        line->setSelectable(false);
        line->setVisible(false);
        limitItems_[i] = line;
    }

    {
        ProgramRange guard(settingRange_);
        plot_->xAxis->setRange(kEmptyMinimum, kEmptyMaximum);
        plot_->yAxis->setRange(kEmptyMinimum, kEmptyMaximum);
    }
    connect(plot_->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
            [this] { onRangeChanged(GraphAxis::X); });
    connect(plot_->yAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
            [this] { onRangeChanged(GraphAxis::Y); });
    connect(plot_, &QCustomPlot::beforeReplot, this, [this] { replotPending_ = false; });
    connect(plot_, &QCustomPlot::afterLayout, this, &GraphWidget::refeedIfNeeded);
    connect(plot_, &QCustomPlot::mousePress, this, &GraphWidget::onMousePress);
    connect(plot_, &QCustomPlot::mouseMove, this, &GraphWidget::onMouseMove);
    connect(plot_, &QCustomPlot::mouseRelease, this, &GraphWidget::onMouseRelease);

    setAxisCaption(GraphAxis::X, QStringLiteral("Sample No."));
    setAxisCaption(GraphAxis::Y, QStringLiteral("Amplitude"));
    setAxisLabelFormat(GraphAxis::Y, QStringLiteral(".###k"));
    setAxisGridLines(GraphAxis::X, true);
    setAxisGridLines(GraphAxis::Y, true);
    applyColours();
    applyPen();
    setGraphMode(GraphMode::Zoom);
}

GraphWidget::~GraphWidget() = default;

// ---- data

void GraphWidget::appendValue(double value, int step)
{
    append(value, false, step);
}

void GraphWidget::appendMessage(double standIn)
{
    append(standIn, true);
}

void GraphWidget::append(double value, bool message, int step)
{
    const int before = values_.count();
    values_.append(value, message, step);
    const double key = before;
    if (autoX_) {
        fitRange(GraphAxis::X);
    } else if (key > plot_->xAxis->range().upper) {
        // Strip chart: the window moves forward with the newest point, keeping its span.
        const double span = plot_->xAxis->range().size();
        applyRange(GraphAxis::X, key - span, key);
    }
    if (autoY_)
        fitRange(GraphAxis::Y);
    if (before == 0) {
        for (Cursor &cursor : cursors_) {
            if (cursor.snap)
                snapCursor(cursor, cursor.x);
        }
    }
    scheduleReplot();
}

void GraphWidget::clearData()
{
    values_.clear();
    stamps_.clear();
    ++clears_;
    for (Cursor &cursor : cursors_) {
        if (cursor.snap)
            placeCursor(cursor, cursor.x, 0);
    }
    scheduleReplot();
}

int GraphWidget::pointCount() const
{
    return values_.count();
}

void GraphWidget::stampNewestPoint(qint64 localSeconds)
{
    stamps_.stamp(values_.count() - 1, localSeconds);
    if (xTicker_->timeOfDay())
        scheduleReplot();
}

bool GraphWidget::timeOfDayLabels() const
{
    return xTicker_->timeOfDay();
}

void GraphWidget::setTimeOfDayLabels(bool on)
{
    xTicker_->setTimeOfDay(on);
    showXCaption();
    scheduleReplot();
}

void GraphWidget::showXCaption()
{
    plot_->xAxis->setLabel(xTicker_->timeOfDay() ? QString::fromLatin1(kTimeOfDayCaption) : xCaption_);
}

// ---- axes

QCPAxis *GraphWidget::axisOf(GraphAxis axis) const
{
    return axis == GraphAxis::X ? plot_->xAxis : plot_->yAxis;
}

LabelFormatTicker *GraphWidget::tickerOf(GraphAxis axis) const
{
    return axis == GraphAxis::X ? xTicker_.data() : yTicker_.data();
}

bool &GraphWidget::automaticOf(GraphAxis axis)
{
    return axis == GraphAxis::X ? autoX_ : autoY_;
}

double GraphWidget::axisMinimum(GraphAxis axis) const
{
    return axisOf(axis)->range().lower;
}
double GraphWidget::axisMaximum(GraphAxis axis) const
{
    return axisOf(axis)->range().upper;
}

void GraphWidget::setAxisMinimum(GraphAxis axis, double value)
{
    if (!std::isfinite(value))
        return;
    const QCPRange range = axisOf(axis)->range();
    setAxisRange(axis, value, value < range.upper ? range.upper : value + range.size());
}

void GraphWidget::setAxisMaximum(GraphAxis axis, double value)
{
    if (!std::isfinite(value))
        return;
    const QCPRange range = axisOf(axis)->range();
    setAxisRange(axis, value > range.lower ? range.lower : value - range.size(), value);
}

void GraphWidget::setAxisRange(GraphAxis axis, double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    automaticOf(axis) = false;
    applyRange(axis, minimum, maximum);
    scheduleReplot();
}

void GraphWidget::applyRange(GraphAxis axis, double minimum, double maximum)
{
    ProgramRange guard(settingRange_);
    axisOf(axis)->setRange(usableRange(minimum, maximum));
}

void GraphWidget::fitRange(GraphAxis axis)
{
    const int n = values_.count();
    double lo = kEmptyMinimum;
    double hi = kEmptyMaximum;
    if (axis == GraphAxis::X) {
        if (n > 0)
            hi = std::max(n - 1, 1);
    } else if (!values_.finiteRange(lo, hi)) {
        lo = kEmptyMinimum;
        hi = kEmptyMaximum;
    }
    applyRange(axis, lo, hi);
}

bool GraphWidget::axisAutomatic(GraphAxis axis) const
{
    return axis == GraphAxis::X ? autoX_ : autoY_;
}

void GraphWidget::setAxisAutomatic(GraphAxis axis, bool on)
{
    automaticOf(axis) = on;
}

void GraphWidget::fitAxis(GraphAxis axis)
{
    fitRange(axis);
    scheduleReplot();
}

QString GraphWidget::axisCaption(GraphAxis axis) const
{
    return axis == GraphAxis::X ? xCaption_ : axisOf(axis)->label();
}

void GraphWidget::setAxisCaption(GraphAxis axis, const QString &caption)
{
    if (axis == GraphAxis::X) {
        xCaption_ = caption;
        showXCaption();
    } else {
        axisOf(axis)->setLabel(caption);
    }
    scheduleReplot();
}

QString GraphWidget::axisLabelFormat(GraphAxis axis) const
{
    return tickerOf(axis)->format();
}

void GraphWidget::setAxisLabelFormat(GraphAxis axis, const QString &format)
{
    tickerOf(axis)->setFormat(format);
    scheduleReplot();
}

bool GraphWidget::axisGridLines(GraphAxis axis) const
{
    return axisOf(axis)->grid()->visible();
}

void GraphWidget::setAxisGridLines(GraphAxis axis, bool on)
{
    axisOf(axis)->grid()->setVisible(on);
    scheduleReplot();
}

void GraphWidget::onRangeChanged(GraphAxis axis)
{
    if (settingRange_ != 0)
        return;
    // The box sets X, then Y: it is one zoom, noted with the view from before it once.
    if (boxZoomArmed_) {
        boxZoomArmed_ = false;
        emit zoomedByUser(viewAtPress_);
    }
    automaticOf(axis) = false;
}

// ---- style

int GraphWidget::lineWidth() const
{
    return lineWidth_;
}

void GraphWidget::setLineWidth(int width)
{
    lineWidth_ = std::clamp(width, 0, 5);
    applyPen();
}

LineStyle GraphWidget::lineStyle() const
{
    return lineStyle_;
}

void GraphWidget::setLineStyle(LineStyle style)
{
    lineStyle_ = style;
    applyPen();
}

PointStyle GraphWidget::pointStyle() const
{
    return pointStyle_;
}

void GraphWidget::setPointStyle(PointStyle style)
{
    pointStyle_ = style;
    applyPen();
}

bool GraphWidget::fillToBase() const
{
    return fill_;
}

void GraphWidget::setFillToBase(bool on)
{
    fill_ = on;
    applyPen();
}

GraphColours GraphWidget::colours() const
{
    return colours_;
}

void GraphWidget::setColours(const GraphColours &colours)
{
    colours_ = colours;
    applyColours();
    applyPen();
}

void GraphWidget::applyPen()
{
    const LineStyleEntry &line = kLineStyles[std::size_t(lineStyle_)];
    const QColor colour = colourOf(colours_.plotLine);
    // Width 0 is the thinnest line the device draws.
    graph_->setPen(QPen(colour, lineWidth_, line.pen));
    graph_->setLineStyle(line.line);
    const PointStyleEntry &point = kPointStyles[std::size_t(pointStyle_)];
    graph_->setScatterStyle(
        QCPScatterStyle(point.shape, QPen(colour, 1), point.solid ? QBrush(colour) : QBrush(Qt::NoBrush), kPointSize));
    // No channel graph: the fill goes down (or up) to the zero line.
    graph_->setBrush(fill_ ? QBrush(colourOf(colours_.plotFill)) : QBrush(Qt::NoBrush));
    scheduleReplot();
}

void GraphWidget::applyColours()
{
    plot_->setBackground(QBrush(colourOf(colours_.background)));
    // A plot area of the background's own colour needs no second fill.
    plot_->axisRect()->setBackground(colours_.plotArea == colours_.background ? QBrush(Qt::NoBrush)
                                                                              : QBrush(colourOf(colours_.plotArea)));
    for (GraphAxis which : {GraphAxis::X, GraphAxis::Y}) {
        const AxisColours &c = which == GraphAxis::X ? colours_.x : colours_.y;
        QCPAxis *axis = axisOf(which);
        axis->setBasePen(QPen(colourOf(c.line), 0));
        axis->setTickPen(QPen(colourOf(c.ticks), 0));
        axis->setSubTickPen(QPen(colourOf(c.ticks), 0));
        axis->setTickLabelColor(colourOf(c.labels));
        axis->setLabelColor(colourOf(c.labels));
        axis->grid()->setPen(QPen(colourOf(c.grid), 0, Qt::DotLine));
        axis->grid()->setZeroLinePen(QPen(colourOf(c.grid), 0, Qt::SolidLine));
    }
    // The note stays readable where the line runs under it, on the screen and on paper.
    note_->setColor(colourOf(colours_.y.labels));
    note_->setBrush(QBrush(colourOf(colours_.plotArea)));
    scheduleReplot();
}

// ---- modes and cursors

GraphMode GraphWidget::graphMode() const
{
    return mode_;
}

void GraphWidget::setGraphMode(GraphMode mode)
{
    mode_ = mode;
    dragging_ = 0;
    boxZoomArmed_ = false;
    plot_->setInteractions(mode == GraphMode::Pan ? QCP::Interactions(QCP::iRangeDrag) : QCP::Interactions());
    plot_->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    plot_->setSelectionRectMode(mode == GraphMode::Zoom ? QCP::srmZoom : QCP::srmNone);
}

GraphWidget::Cursor *GraphWidget::cursorAt(int cursor)
{
    return cursor == 1 || cursor == 2 ? &cursors_[cursor - 1] : nullptr;
}

const GraphWidget::Cursor *GraphWidget::cursorAt(int cursor) const
{
    return cursor == 1 || cursor == 2 ? &cursors_[cursor - 1] : nullptr;
}

double GraphWidget::cursorX(int cursor) const
{
    const Cursor *c = cursorAt(cursor);
    return c ? c->x : 0;
}

double GraphWidget::cursorY(int cursor) const
{
    const Cursor *c = cursorAt(cursor);
    return c ? c->y : 0;
}

void GraphWidget::setCursorX(int cursor, double x)
{
    Cursor *c = cursorAt(cursor);
    if (!c || !std::isfinite(x))
        return;
    if (c->snap)
        snapCursor(*c, x);
    else
        placeCursor(*c, x, c->y);
    replotCursors();
}

bool GraphWidget::cursorVisible(int cursor) const
{
    const Cursor *c = cursorAt(cursor);
    return c && c->visible;
}

void GraphWidget::setCursorVisible(int cursor, bool visible)
{
    Cursor *c = cursorAt(cursor);
    if (!c)
        return;
    c->visible = visible;
    c->tracer->setVisible(visible);
    if (!visible && dragging_ == cursor)
        dragging_ = 0;
    bufferCursorLayerIfShown();
    replotCursors();
}

void GraphWidget::setCursorSnap(int cursor, bool snap)
{
    Cursor *c = cursorAt(cursor);
    if (!c)
        return;
    c->snap = snap;
    if (snap) {
        snapCursor(*c, c->x);
        replotCursors();
    }
}

void GraphWidget::placeCursor(Cursor &cursor, double x, double y)
{
    cursor.x = x;
    cursor.y = y;
    cursor.tracer->position->setCoords(x, y);
}

void GraphWidget::snapCursor(Cursor &cursor, double x)
{
    const int n = values_.count();
    if (n == 0) {
        placeCursor(cursor, x, 0);
        return;
    }
    const int index = int(std::clamp(std::round(x), 0.0, double(n - 1)));
    placeCursor(cursor, index, values_.value(index));
}

void GraphWidget::onMousePress(QMouseEvent *event)
{
    // The box zooms after the release has been reported, so the press's view waits for its range change.
    boxZoomArmed_ = false;
    if (mode_ == GraphMode::Zoom && event->button() == Qt::LeftButton) {
        zoomBox_ = true;  // the box is drawn on the cursors' layer at every move of the drag
        viewAtPress_ = currentView(*this);
        boxZoomArmed_ = true;
        bufferCursorLayerIfShown();
    }
    if (mode_ != GraphMode::Cursor || event->button() != Qt::LeftButton)
        return;
    const double px = event->position().x();
    double best = kCursorGrabPixels + 0.5;
    dragging_ = 0;
    for (int i = 0; i < 2; ++i) {
        if (!cursors_[i].visible)
            continue;
        const double distance = std::abs(plot_->xAxis->coordToPixel(cursors_[i].x) - px);
        if (distance < best) {
            best = distance;
            dragging_ = i + 1;
        }
    }
}

void GraphWidget::onMouseMove(QMouseEvent *event)
{
    if (dragging_ == 0)
        return;
    Cursor &c = cursors_[dragging_ - 1];
    const double oldX = c.x;
    const double oldY = c.y;
    const double key = plot_->xAxis->pixelToCoord(event->position().x());
    if (c.snap)
        snapCursor(c, key);
    else
        placeCursor(c, key, plot_->yAxis->pixelToCoord(event->position().y()));
    if (c.x == oldX && c.y == oldY)
        return;
    {
        // What the listeners write into the note is drawn by the one layer redraw below.
        const int cursor = dragging_;
        ++inCursorMove_;
        emit cursorMoved(cursor, c.x, c.y);
        --inCursorMove_;
    }
    replotCursors();
}

void GraphWidget::onMouseRelease(QMouseEvent *)
{
    dragging_ = 0;
    if (zoomBox_) {
        zoomBox_ = false;
        if (bufferCursorLayerIfShown())
            scheduleReplot();
    }
}

// ---- drawing

void GraphWidget::refeedIfNeeded()
{
    const QCPRange range = plot_->xAxis->range();
    const int columns = std::max(plot_->axisRect()->width(), 1);
    const int n = values_.count();
    const bool viewChanged =
        range.lower != fed_.lo || range.upper != fed_.hi || columns != fed_.columns || clears_ != fed_.clears;
    // New points beyond the view's right edge (plus the one that carries the line out of it) change nothing drawn.
    const bool newPointsShown = n != fed_.count && fed_.count - 1 <= std::ceil(range.upper) + 1;
    if (!viewChanged && !newPointsShown)
        return;
    fed_ = {range.lower, range.upper, columns, n, clears_};
    const std::vector<EnvelopePoint> points = values_.visiblePoints(range.lower, range.upper, columns);
    QVector<QCPGraphData> data;
    data.reserve(qsizetype(points.size()));
    for (const EnvelopePoint &p : points)
        data.append(QCPGraphData(p.key, p.value));
    graph_->data()->set(data, true);
    // A line with several points in each pixel column looks the same without antialiasing, at a fraction
    // of the cost; the fast polyline only pays off for such a line, it slows an antialiased one down.
    const bool sparse = points.size() <= std::size_t(columns);
    graph_->setAntialiased(sparse);
    plot_->setPlottingHint(QCP::phFastPolylines, !sparse);
}

bool GraphWidget::bufferCursorLayerIfShown()
{
    const bool shown = cursors_[0].visible || cursors_[1].visible || note_->visible() || zoomBox_;
    const QCPLayer::LayerMode mode = shown ? QCPLayer::lmBuffered : QCPLayer::lmLogical;
    if (cursorLayer_->mode() == mode)
        return false;
    // The plot sets up its paint buffers anew at its next replot.
    cursorLayer_->setMode(mode);
    return true;
}

void GraphWidget::replotCursors()
{
    // Only a shown plot has the layer's paint buffer; otherwise the layer would replot everything at once.
    if (plot_->isVisible())
        cursorLayer_->replot();
    else
        scheduleReplot();
}

void GraphWidget::scheduleReplot()
{
    // One redraw for every change made before the event loop comes round again; any redraw that comes
    // sooner (a resize, a paint that finds it pending) serves it as well.
    if (!plot_ || replotPending_)
        return;
    replotPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (replotPending_)
                plot_->replot();
        },
        Qt::QueuedConnection);
}

void GraphWidget::replotBeforePaint(const QPaintEvent &event)
{
    // A paint of the whole plot that comes before the queued redraw (the window's first frame, an
    // exposure) draws it first: it would otherwise show the old picture, a picture of the plot's old size
    // in the first frame, and paint everything again as soon as the redraw had run. The redraw's own
    // request for a paint is not needed, as this paint is that one.
    if (!replotPending_ || !QRegion(plot_->rect()).subtracted(event.region()).isEmpty())
        return;
    plot_->setAttribute(Qt::WA_UpdatesDisabled, true);
    plot_->replot(QCustomPlot::rpQueuedRefresh);
    plot_->setAttribute(Qt::WA_UpdatesDisabled, false);
}

void GraphWidget::redraw()
{
    scheduleReplot();
}

bool GraphWidget::drawOn(QPaintDevice &device, int width, int height)
{
    refeedIfNeeded();
    QCPPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    plot_->toPainter(&painter, width, height);
    return painter.end();
}

bool GraphWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == plot_ && event->type() == QEvent::Wheel && mode_ == GraphMode::Zoom) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const double notches = wheel->angleDelta().y() / 120.0;
        if (notches != 0)
            emit wheelTurned(plot_->xAxis->pixelToCoord(wheel->position().x()), notches);
        return true;
    }
    if (watched == plot_ && event->type() == QEvent::Paint)
        replotBeforePaint(*static_cast<QPaintEvent *>(event));
    if (watched == plot_ && !painted_) {
        if (event->type() == QEvent::Paint) {
            painted_ = true;
        } else if (event->type() == QEvent::Resize) {
            // QCustomPlot redraws everything at each resize; the window resizes it several times on
            // its way to the screen. Until the plot is first painted one queued redraw serves them all.
            plot_->setViewport(plot_->rect());
            scheduleReplot();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

SpanSummary GraphWidget::spanSummary(int first, int last) const
{
    return values_.summary(first, last);
}

QString GraphWidget::cornerNote() const
{
    return note_->visible() ? note_->text() : QString();
}

void GraphWidget::setCornerNote(const QString &text)
{
    if (text == cornerNote())
        return;
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
    bufferCursorLayerIfShown();
    // After a new sample the data's redraw is queued already and takes the note along; a drag redraws
    // the cursors' layer itself.
    if (!inCursorMove_)
        scheduleReplot();
}

void GraphWidget::setLimitLines(const LimitLines &lines)
{
    if (lines == limitLines_)
        return;
    limitLines_ = lines;
    const std::optional<double> at[2] = {lines.high, lines.low};
    for (int i = 0; i < 2; ++i) {
        limitItems_[i]->setVisible(at[i].has_value());
        if (at[i]) {
            limitItems_[i]->point1->setCoords(0, *at[i]);
            limitItems_[i]->point2->setCoords(1, *at[i]);
        }
    }
    scheduleReplot();
}

QImage GraphWidget::image(double scale)
{
    refeedIfNeeded();
    // At the widget's own size: a graph never shown has not laid out its plot yet.
    return plot_->toPixmap(width(), height(), scale).toImage();
}

}  // namespace vantrel
