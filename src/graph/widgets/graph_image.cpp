/*
 * Settles under which name and in which format a graph image is saved, and renders the graph into
 * a byte array in that format. PNG goes through the widget's pixel image, while PDF and SVG have
 * the plot drawn on a vector device by drawOn().
 */
#include "graph/widgets/graph_image.h"

#include "datalog/text_export.h"
#include "graph/widgets/graph_widget.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <array>

namespace vantrel {

namespace {

// In the order of kGraphImageFilters.
struct ImageKind {
    GraphImageFormat format;
    const char *suffix;
};

// The first entry is also the fallback for an unknown filter.
constexpr std::array<ImageKind, 3> kImageKinds{{
    {GraphImageFormat::Png, "png"},
    {GraphImageFormat::Pdf, "pdf"},
    {GraphImageFormat::Svg, "svg"},
}};

}  // namespace

GraphImageTarget graphImageTarget(const QString &chosen, const QString &chosenFilter)
{
    GraphImageTarget target;
    if (chosen.isEmpty())
        return target;
    // Only the part after the last dot counts: "plot.v2" has no known suffix and becomes
    // "plot.v2.png" under the PNG filter.
    const QString typed = QFileInfo(chosen).suffix();
    for (const ImageKind &kind : kImageKinds) {
        if (typed.compare(QLatin1String(kind.suffix), Qt::CaseInsensitive) == 0) {
            target.fileName = chosen;
            target.format = kind.format;
            return target;
        }
    }
    const QStringList filters = QString::fromLatin1(kGraphImageFilters).split(QStringLiteral(";;"));
    const ImageKind *picked = &kImageKinds[0];
    for (std::size_t i = 0; i < kImageKinds.size(); ++i) {
        // Filters are matched by their whole text, and the position found selects the format, so
        // both lists must keep the same order.
        if (chosenFilter == filters.value(qsizetype(i)))
            picked = &kImageKinds[i];
    }
    target.format = picked->format;
    // As the log's exports do: the refusal then names the folder or device the user pointed at.
    if (namesNonFile(chosen)) {
        target.fileName = chosen;
        return target;
    }
    // "plot." becomes "plot.png", not "plot..png".
    QString base = chosen;
    if (base.endsWith(u'.'))
        base.chop(1);
    target.fileName = base + u'.' + QLatin1String(picked->suffix);
    return target;
}

QByteArray graphImageBytes(GraphWidget &graph, GraphImageFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A widget without a size still gets a page or drawing of at least one unit.
    const int width = std::max(graph.width(), 1);
    const int height = std::max(graph.height(), 1);
    switch (format) {
    case GraphImageFormat::Png:
        if (!graph.image(graph.devicePixelRatioF()).save(&buffer, "PNG"))
            return {};
        break;
    case GraphImageFormat::Pdf: {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Vantrel"));
        writer.setResolution(72);  // one unit a point, so the page is the widget's size in points
        // ExactMatch keeps Qt from replacing the size with a standard paper size close to it.
        writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // drawOn() ends its painter before it returns, which completes the document in the buffer.
        // On failure the partial bytes are dropped.
        if (!graph.drawOn(writer, width, height))
            return {};
        break;
    }
    case GraphImageFormat::Svg: {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(width, height));
        // The view box makes one drawing unit one widget pixel, however large the SVG is shown.
        generator.setViewBox(QRect(0, 0, width, height));
        generator.setTitle(QStringLiteral("Vantrel graph"));
        if (!graph.drawOn(generator, width, height))
            return {};
        break;
    }
    }
    return bytes;
}

}  // namespace vantrel
