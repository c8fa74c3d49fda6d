#pragma once
// The X axis's ticker: the label format's numbers, or the time of day of the points under the ticks
// (timeTicks) when that is chosen and the view holds a stamped point.
#include "graph/widgets/label_format_ticker.h"

namespace vantrel {

class PointStamps;

class TimeLabelTicker : public LabelFormatTicker {
public:
    // `stamps` and `axis` outlive the ticker (both are the graph widget's).
    TimeLabelTicker(const PointStamps &stamps, const QCPAxis &axis) : stamps_(stamps), axis_(axis) {}

    bool timeOfDay() const { return timeOfDay_; }
    void setTimeOfDay(bool on) { timeOfDay_ = on; }

    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision, QVector<double> &ticks,
                  QVector<double> *subTicks, QVector<QString> *tickLabels) override;

private:
    const PointStamps &stamps_;
    const QCPAxis &axis_;
    bool timeOfDay_ = false;
};

}  // namespace vantrel
