#pragma once
// "Save Graph Image...": the plot as shown on the screen, as a PNG, a one-page PDF or an SVG file.
#include <QString>

#include "datalog/text_export.h"

class QByteArray;

namespace vantrel {

class GraphWidget;

enum class GraphImageFormat { Png, Pdf, Svg };

// The dialog's filters, ";;" between them, PNG first.
inline constexpr char kGraphImageFilters[] = "PNG image (*.png);;PDF document (*.pdf);;SVG drawing (*.svg)";

// Its dialog, the suffix a bare name is given, and what a refusal calls the file.
inline constexpr ExportKind kGraphImageExport{"Save Graph Image", kGraphImageFilters, ".png", "the image"};

struct GraphImageTarget {
    QString fileName;  // as it will be saved; "" for a cancel
    GraphImageFormat format = GraphImageFormat::Png;
};

// The format from the suffix the user typed (".png", ".pdf", ".svg" in any case); a name without one
// of them takes the chosen filter's format and its suffix is added ("plot" -> "plot.pdf"). An unknown
// filter counts as PNG.
GraphImageTarget graphImageTarget(const QString &chosen, const QString &chosenFilter);

// The file's bytes: PNG at the widget's size times its device pixel ratio; PDF one page of the
// widget's size in points; SVG with the widget's size as its view box. Empty when drawing failed.
QByteArray graphImageBytes(GraphWidget &graph, GraphImageFormat format);

}  // namespace vantrel
