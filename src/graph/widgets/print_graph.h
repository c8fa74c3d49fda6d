#pragma once
// "Print Graph": the graph recoloured for paper under a date and time line, one page per copy.
#include <QImage>

class QPainter;
class QPrinter;
class QDateTime;
class QLocale;
class QString;

namespace vantrel {

class Dialogs;
class GraphWidget;

// Recolours the graph for paper, takes its image, and puts the screen appearance back (fill to base
// on again only when fillOption, the FILL menu option, is on), even when taking the image fails.
QImage CAPTURE_GRAPH_IMAGE(GraphWidget &graph, bool fillOption);

// Asks for the copy count through the print dialog and prints that many pages on the printer.
// Cancel and every failure end the command silently, as the command has no message of its own.
void PRINT_GRAPH(GraphWidget &graph, Dialogs &dialogs, QPrinter &printer, bool fillOption);

// The page's date and time line: the short date, a tab, the long time without its time-zone field.
QString printedDateTimeLine(const QDateTime &now, const QLocale &locale);

// One printed page on the painter's device: an empty line, the date and time line (its tab laid out
// at printer resolution), then the image 0.25 in from the left, 7 x 5 in, under the date line.
void drawGraphPage(QPainter &painter, const QImage &image, const QString &dateTimeLine);

}  // namespace vantrel
