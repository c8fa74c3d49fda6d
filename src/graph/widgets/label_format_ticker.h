#pragma once
// Axis ticker whose tick labels follow the axis's label format ("" leaves QCustomPlot's own labels).
#include "graph/axis_label_format.h"

#include <qcustomplot.h>

namespace vantrel {

class LabelFormatTicker : public QCPAxisTicker {
public:
    QString format() const { return format_; }
    void setFormat(const QString &format);

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

private:
    QString format_;
    AxisLabelFormat parsed_;
};

}  // namespace vantrel
