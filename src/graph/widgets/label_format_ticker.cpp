/*
 * Parses an axis's label format once, when it is set, so that labelling a tick only applies the
 * parsed result.
 */
#include "graph/widgets/label_format_ticker.h"

namespace vantrel {

void LabelFormatTicker::setFormat(const QString &format)
{
    format_ = format;
    parsed_ = AxisLabelFormat::parse(format);
}

QString LabelFormatTicker::getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision)
{
    if (format_.isEmpty())
        return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
    // Locale, format character and precision have no effect here, unlike in the base class's
    // labels.
    return parsed_.label(tick);
}

}  // namespace vantrel
