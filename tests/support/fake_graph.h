/*
 * Stores graph data in parallel lists and answers queries from them without drawing anything. Both
 * append calls end in append(), which adds one entry to points, messages and steps and then moves
 * the axes. Stamps are filled separately by stampNewestPoint(), which has to follow the append it
 * dates. The range setters report to noteRange(), while scrolling and fitting write the axis
 * directly. Cursor and summary queries read the lists afresh, so their answers follow the latest
 * append or clear.
 */
#pragma once
// A graph that keeps its points and ranges in memory and behaves as the graph contract says:
// appends at X = count, setting a range switches automatic off, automatic refits after each append,
// a fixed X range scrolls forward to the newest point, snapping cursors sit on points.
#include "graph/graph_control.h"
#include "graph/point_stamps.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace vantrel {

class FakeGraph : public GraphControl {
public:
    struct Axis {
        double minimum = 0;
        double maximum = 10;
        bool automatic = false;
        QString caption;
        QString labelFormat;
        bool gridLines = true;
    };
    // No method here writes y; cursorY() falls back to it when the cursor does not sit on a point.
    struct Cursor {
        double x = 0;
        double y = 0;
        bool visible = false;
        bool snap = false;
    };

    QList<double> points;
    QList<bool> messages;  // beside points: which of them are message samples
    QString note;
    LimitLines limits;
    // X starts automatic, so its 10 lasts only until the first append: one point makes the range
    // 0..0, five make it 0..4.
    Axis x{0, 10, true, QStringLiteral("Sample No."), {}, true};
    Axis y{0, 10, false, QStringLiteral("Amplitude"), QStringLiteral(".###k"), true};
    Cursor cursors[2];
    GraphMode mode = GraphMode::Zoom;
    int redraws = 0;
    bool sawInvertedRange = false;  // some step left a maximum under its minimum

    QList<int> steps;  // beside points: the display step of each
    using GraphControl::appendValue;
    void appendValue(double value, int step) override { append(value, false, step); }
    void appendMessage(double standIn) override { append(standIn, true); }
    void append(double value, bool message, int step = kUnknownStep)
    {
        // A message goes into all three lists as well, because spanSummary() reads them by one
        // index.
        points.append(value);
        messages.append(message);
        steps.append(step);
        const double newest = points.size() - 1;
        if (x.automatic) {
            fit(GraphAxis::X);
        } else if (newest > x.maximum) {
            // The span is taken before the maximum moves, so the width is kept: with a fixed
            // 0..10, the twelfth point has X = 11 and the range becomes 1..11.
            const double span = x.maximum - x.minimum;
            x.maximum = newest;
            x.minimum = newest - span;
        }
        if (y.automatic)
            fit(GraphAxis::Y);
    }
    void clearData() override
    {
        // The four lists must be emptied together to stay in step. Ranges, cursors and the
        // automatic flags are left as they were.
        points.clear();
        messages.clear();
        steps.clear();
        stamps.clear();
    }
    int pointCount() const override { return int(points.size()); }
    PointStamps stamps;  // beside points: when each was logged
    void stampNewestPoint(qint64 localSeconds) override { stamps.stamp(pointCount() - 1, localSeconds); }

    double axisMinimum(GraphAxis a) const override { return axis(a).minimum; }
    double axisMaximum(GraphAxis a) const override { return axis(a).maximum; }
    void setAxisMinimum(GraphAxis a, double value) override
    {
        axis(a).minimum = value;
        axis(a).automatic = false;
        noteRange(a);
    }
    void setAxisMaximum(GraphAxis a, double value) override
    {
        axis(a).maximum = value;
        axis(a).automatic = false;
        noteRange(a);
    }
    void setAxisRange(GraphAxis a, double minimum, double maximum) override
    {
        axis(a).minimum = minimum;
        axis(a).maximum = maximum;
        axis(a).automatic = false;
        noteRange(a);
    }
    bool axisAutomatic(GraphAxis a) const override { return axis(a).automatic; }
    // Switching automatic on does not refit by itself; the range changes at the next append or
    // fitAxis().
    void setAxisAutomatic(GraphAxis a, bool on) override { axis(a).automatic = on; }
    void fitAxis(GraphAxis a) override { fit(a); }
    QString axisCaption(GraphAxis a) const override { return axis(a).caption; }
    void setAxisCaption(GraphAxis a, const QString &caption) override { axis(a).caption = caption; }
    QString axisLabelFormat(GraphAxis a) const override { return axis(a).labelFormat; }
    void setAxisLabelFormat(GraphAxis a, const QString &format) override { axis(a).labelFormat = format; }
    bool axisGridLines(GraphAxis a) const override { return axis(a).gridLines; }
    void setAxisGridLines(GraphAxis a, bool on) override { axis(a).gridLines = on; }

    int lineWidth() const override { return width; }
    void setLineWidth(int w) override { width = w; }
    LineStyle lineStyle() const override { return line; }
    void setLineStyle(LineStyle style) override { line = style; }
    PointStyle pointStyle() const override { return point; }
    void setPointStyle(PointStyle style) override { point = style; }
    bool fillToBase() const override { return fill; }
    void setFillToBase(bool on) override { fill = on; }
    GraphColours colours() const override { return scheme; }
    void setColours(const GraphColours &colours) override { scheme = colours; }

    GraphMode graphMode() const override { return mode; }
    void setGraphMode(GraphMode m) override { mode = m; }

    double cursorX(int c) const override { return cursor(c).x; }
    double cursorY(int c) const override
    {
        const Cursor &k = cursor(c);
        const int index = int(k.x);
        // Only a whole X within the list names a point. A cursor at 2.5, placed before snapping
        // was switched on, truncates to 2, which differs from 2.5, so its own y is returned.
        if (k.snap && index == k.x && index >= 0 && index < points.size())
            return points[index];
        return k.y;
    }
    void setCursorX(int c, double value) override
    {
        Cursor &k = cursor(c);
        k.x = value;
        // Rounds first, then clamps to the stored points: with five points, 2.6 becomes 3 and 7.6
        // becomes 4. With no points the value is kept as given, since there is no last index to
        // clamp to.
        if (k.snap && !points.isEmpty())
            k.x = std::clamp(std::round(value), 0.0, double(points.size() - 1));
    }
    bool cursorVisible(int c) const override { return cursor(c).visible; }
    void setCursorVisible(int c, bool visible) override { cursor(c).visible = visible; }
    void setCursorSnap(int c, bool snap) override { cursor(c).snap = snap; }

    // Point by point, as a check on the graph's own summary from its buckets.
    SpanSummary spanSummary(int first, int last) const override
    {
        SpanSummary s;
        // Clamping lets a caller ask for more than is stored; a span with no points in it skips
        // the loop and returns the summary as constructed.
        first = std::max(first, 0);
        last = std::min(last, int(points.size()) - 1);
        for (int i = first; i <= last; ++i) {
            ++s.count;
            if (messages[i]) {
                ++s.messages;
                continue;
            }
            // Messages and non-finite values count towards the total but not as measured: for 2, a
            // message, NaN and 4 the count is 4, messages 1 and measured 2.
            if (!std::isfinite(points[i]))
                continue;
            const double v = points[i];
            // The steps must be settled while lowest and highest still hold the earlier extremes.
            // On a tie the smaller step wins: 3 at step 2 followed by 3 at step 1 leaves
            // lowestStep at 1.
            if (!s.measured || v < s.lowest)
                s.lowestStep = steps[i];
            else if (v == s.lowest)
                s.lowestStep = std::min(s.lowestStep, steps[i]);
            if (!s.measured || v > s.highest)
                s.highestStep = steps[i];
            else if (v == s.highest)
                s.highestStep = std::min(s.highestStep, steps[i]);
            s.lowest = s.measured ? std::min(s.lowest, v) : v;
            s.highest = s.measured ? std::max(s.highest, v) : v;
            s.sum += points[i];
            if (s.firstMeasured < 0) {
                s.firstMeasured = i;
                s.firstValue = points[i];
            }
            s.lastMeasured = i;
            s.lastValue = points[i];
            // Raised last, because the tests above take zero to mean that no extreme exists yet.
            ++s.measured;
        }
        return s;
    }
    QString cornerNote() const override { return note; }
    void setCornerNote(const QString &text) override { note = text; }
    LimitLines limitLines() const override { return limits; }
    void setLimitLines(const LimitLines &lines) override { limits = lines; }

    void redraw() override { ++redraws; }

    // Test helpers.
    void appendValues(int count, double value = 1.0)
    {
        // This one-argument overload is GraphControl's, kept visible by the using declaration.
        for (int i = 0; i < count; ++i)
            appendValue(value);
    }
    Axis &axis(GraphAxis a) { return a == GraphAxis::X ? x : y; }
    const Axis &axis(GraphAxis a) const { return a == GraphAxis::X ? x : y; }

private:
    // Cursor 2 is the second entry; every other number, not just 1, gives the first.
    Cursor &cursor(int c) { return cursors[c == 2 ? 1 : 0]; }
    const Cursor &cursor(int c) const { return cursors[c == 2 ? 1 : 0]; }
    void noteRange(GraphAxis a)
    {
        // Checked after each setter, so the order of separate calls matters: moving 0..10 to
        // 20..30 minimum first passes through 20..10 and sets the flag, maximum first does not.
        // The flag is never lowered here, and equal ends do not raise it.
        if (axis(a).maximum < axis(a).minimum)
            sawInvertedRange = true;
    }
    void fit(GraphAxis a)
    {
        // Without points the range stays as it was; min_element would otherwise return the end
        // iterator, which must not be dereferenced.
        if (points.isEmpty())
            return;
        if (a == GraphAxis::X) {
            x.minimum = 0;
            x.maximum = points.size() - 1;
        } else {
            y.minimum = *std::min_element(points.begin(), points.end());
            y.maximum = *std::max_element(points.begin(), points.end());
        }
    }

    int width = 0;
    LineStyle line = LineStyle::Solid;
    PointStyle point = PointStyle::None;
    bool fill = false;
    GraphColours scheme;
};

}  // namespace vantrel
