#pragma once
// What the program asks of its graph widget: one plot, an X and a Y axis, two cursors.
// The plotter, the scales and the cursor read-outs talk to this, so tests can drive them on a fake.
#include "graph/graph_mode_state.h"
#include "graph/value_envelope.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>

namespace vantrel {

enum class GraphAxis { X, Y };
enum class LineStyle { Solid, Step, Dash, Dot, DashDot };
enum class PointStyle { None, EmptySquare, SolidSquare, EmptyDiamond, SolidDiamond, Asterisk, Cross };

using Rgb = std::uint32_t;  // 0xRRGGBB

struct AxisColours {
    Rgb line = 0xFFFF00;
    Rgb ticks = 0xFFFF00;
    Rgb grid = 0xFFFF00;
    Rgb labels = 0xFFFF00;
};

// The screen scheme by default: black background and plot area, yellow axes, green line, blue fill.
struct GraphColours {
    Rgb background = 0x000000;
    Rgb plotArea = 0x000000;
    AxisColours x;
    AxisColours y;
    Rgb plotLine = 0x00FF00;
    Rgb plotFill = 0x0000FF;
};

// The limits of an alarm, as lines across the plot at their values; either may be absent.
struct LimitLines {
    std::optional<double> high;
    std::optional<double> low;
    friend bool operator==(const LimitLines &, const LimitLines &) = default;
};

// Limit lines are red whatever the scheme: they mean the same on the screen and on paper.
inline constexpr Rgb kLimitLineColour = 0xFF0000;

class GraphControl {
public:
    virtual ~GraphControl() = default;

    // Plot "Plot-1": a new point at X = number of values appended since the last clear, shown on the
    // meter in steps of 10^step (kUnknownStep: not known), which the statistics write it at.
    virtual void appendValue(double value, int step) = 0;
    void appendValue(double value) { appendValue(value, kUnknownStep); }
    // A message sample: drawn at its stand-in value like any point, but counted apart and never
    // measured by the span summary.
    virtual void appendMessage(double standIn) = 0;
    virtual void clearData() = 0;
    virtual int pointCount() const = 0;
    // The newest point was logged at this local time (localStampSeconds); a time-of-day X axis reads it.
    virtual void stampNewestPoint(qint64 localSeconds) = 0;

    // Axes "XAxis" and "YAxis-1". Reading gives the range now shown, whoever set it;
    // setting switches the axis's automatic flag off.
    virtual double axisMinimum(GraphAxis axis) const = 0;
    virtual double axisMaximum(GraphAxis axis) const = 0;
    virtual void setAxisMinimum(GraphAxis axis, double value) = 0;
    virtual void setAxisMaximum(GraphAxis axis, double value) = 0;
    // Both ends at once, so no step shows a maximum under the minimum.
    virtual void setAxisRange(GraphAxis axis, double minimum, double maximum) = 0;
    virtual bool axisAutomatic(GraphAxis axis) const = 0;
    // While on, the range is refitted to all points after every append.
    virtual void setAxisAutomatic(GraphAxis axis, bool on) = 0;
    // Fit once to enclose all points; the automatic flag is left as it is.
    virtual void fitAxis(GraphAxis axis) = 0;
    virtual QString axisCaption(GraphAxis axis) const = 0;
    virtual void setAxisCaption(GraphAxis axis, const QString &caption) = 0;
    // "#.###k" and ".###k": up to three decimals with an SI prefix letter; "" the default; blanks: no numbers.
    virtual QString axisLabelFormat(GraphAxis axis) const = 0;
    virtual void setAxisLabelFormat(GraphAxis axis, const QString &format) = 0;
    virtual bool axisGridLines(GraphAxis axis) const = 0;
    virtual void setAxisGridLines(GraphAxis axis, bool on) = 0;

    // Drawing style of "Plot-1".
    virtual int lineWidth() const = 0;  // 0..5
    virtual void setLineWidth(int width) = 0;
    virtual LineStyle lineStyle() const = 0;
    virtual void setLineStyle(LineStyle style) = 0;
    virtual PointStyle pointStyle() const = 0;
    virtual void setPointStyle(PointStyle style) = 0;
    virtual bool fillToBase() const = 0;
    virtual void setFillToBase(bool on) = 0;
    virtual GraphColours colours() const = 0;
    virtual void setColours(const GraphColours &colours) = 0;

    virtual GraphMode graphMode() const = 0;
    virtual void setGraphMode(GraphMode mode) = 0;

    // Cursors "Cursor-1" and "Cursor-2", numbered 1 and 2. A snapping cursor sits on a point of the plot.
    virtual double cursorX(int cursor) const = 0;
    virtual double cursorY(int cursor) const = 0;
    virtual void setCursorX(int cursor, double x) = 0;
    virtual bool cursorVisible(int cursor) const = 0;
    virtual void setCursorVisible(int cursor, bool visible) = 0;
    virtual void setCursorSnap(int cursor, bool snap) = 0;

    // The points first..last of "Plot-1", both included.
    virtual SpanSummary spanSummary(int first, int last) const = 0;
    // A few lines in the plot area's top-left corner, drawn as part of the plot (so its image and a
    // print show them), in the Y axis's label colour; "" shows nothing.
    virtual QString cornerNote() const = 0;
    virtual void setCornerNote(const QString &text) = 0;
    // Horizontal lines across the plot area at the limits, drawn as part of the plot (its image and a
    // print show them); none by default.
    virtual LimitLines limitLines() const = 0;
    virtual void setLimitLines(const LimitLines &lines) = 0;

    virtual void redraw() = 0;
};

}  // namespace vantrel
