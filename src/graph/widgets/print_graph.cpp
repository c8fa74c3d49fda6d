#include "graph/widgets/print_graph.h"

#include "graph/widgets/graph_widget.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>

namespace vantrel {

namespace {

constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kYellow = 0xFFFF00;
constexpr Rgb kGreen = 0x00FF00;
constexpr Rgb kBlue = 0x0000FF;

const QString kPaperYFormat = QStringLiteral("#.###k     ");
const QString kPaperXFormat = QStringLiteral("    ");
const QString kScreenYFormat = QStringLiteral("#.###k");
const QString kScreenXFormat;

constexpr double kImageLeftInches = 0.25;
constexpr double kImageTopInches = 0.25;
constexpr double kImageWidthInches = 7;
constexpr double kImageHeightInches = 5;
// The image is taken at twice the screen's resolution so the print is not coarser than the screen.
constexpr double kImageScale = 2;

GraphColours schemeOf(Rgb background, Rgb axes, Rgb line, Rgb fill)
{
    GraphColours c;
    c.background = c.plotArea = background;
    c.x = c.y = AxisColours{axes, axes, axes, axes};
    c.plotLine = line;
    c.plotFill = fill;
    return c;
}

// Puts the fixed screen appearance back whatever happens after the paper colours went on.
class ScreenAppearance {
public:
    ScreenAppearance(GraphWidget &graph, bool fillOption) : graph_(graph), fill_(fillOption) {}
    ~ScreenAppearance()
    {
        graph_.setColours(schemeOf(kBlack, kYellow, kGreen, kBlue));
        graph_.setFillToBase(fill_);
        graph_.setAxisLabelFormat(GraphAxis::Y, kScreenYFormat);
        graph_.setAxisLabelFormat(GraphAxis::X, kScreenXFormat);
    }
    ScreenAppearance(const ScreenAppearance &) = delete;
    ScreenAppearance &operator=(const ScreenAppearance &) = delete;

private:
    GraphWidget &graph_;
    bool fill_;
};

// The long time format to the second, without its time-zone field: a page's time says when it was
// printed on this bench, and a zone name would only crowd the line.
QString timeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't') {
            // Drop the field and the blank that set it off from its neighbour.
            while (i + 1 < format.size() && format.at(i + 1) == u't')
                ++i;
            if (kept.endsWith(u' '))
                kept.chop(1);
            else if (i + 1 < format.size() && format.at(i + 1).isSpace())
                ++i;
            continue;
        }
        kept += c;
    }
    return kept.trimmed();
}

}  // namespace

QString printedDateTimeLine(const QDateTime &now, const QLocale &locale)
{
    return locale.toString(now.date(), QLocale::ShortFormat) + u'\t'
           + locale.toString(now.time(), timeFormatWithoutZone(locale));
}

namespace {

// Qt's tab stops are meant for the screen and land off the page at printer resolution, so the
// tab is laid out here: the next stop of eight average characters.
void drawTabbedLine(QPainter &painter, const QRect &rect, const QString &line)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int tab = std::max(metrics.averageCharWidth() * 8, 1);
    int x = rect.left();
    const QStringList parts = line.split(u'\t');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            x = rect.left() + ((x - rect.left()) / tab + 1) * tab;
        painter.drawText(QRect(x, rect.top(), rect.right() - x, rect.height()), Qt::AlignLeft | Qt::AlignTop, parts[i]);
        x += metrics.horizontalAdvance(parts[i]);
    }
}

}  // namespace

void drawGraphPage(QPainter &painter, const QImage &image, const QString &dateTimeLine)
{
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const int lineHeight = painter.fontMetrics().lineSpacing();
    // An empty line, then the date and time.
    const QRect textRect(0, lineHeight, int(kImageWidthInches * dpiX), lineHeight);
    drawTabbedLine(painter, textRect, dateTimeLine);
    // Two lines of most printer fonts reach below 0.25 in: the image then goes under the date line, not over it.
    const double top = std::max(kImageTopInches * dpiY, double(textRect.bottom() + 1));
    painter.drawImage(QRectF(kImageLeftInches * dpiX, top, kImageWidthInches * dpiX, kImageHeightInches * dpiY), image);
}

QImage CAPTURE_GRAPH_IMAGE(GraphWidget &graph, bool fillOption)
{
    ScreenAppearance restore(graph, fillOption);
    GraphColours paper = schemeOf(kWhite, kBlack, kBlack, graph.colours().plotFill);
    graph.setColours(paper);
    graph.setFillToBase(false);
    graph.setAxisLabelFormat(GraphAxis::Y, kPaperYFormat);
    graph.setAxisLabelFormat(GraphAxis::X, kPaperXFormat);
    return graph.image(kImageScale);
}

void PRINT_GRAPH(GraphWidget &graph, Dialogs &dialogs, QPrinter &printer, bool fillOption)
{
    PrintRequest request;
    request.allowSelection = false;
    request.allowPrintToFile = false;
    request.allowCopies = true;
    int copies = 1;
    if (!dialogs.print(printer, request, copies))
        return;
    const QImage image = CAPTURE_GRAPH_IMAGE(graph, fillOption);
    if (image.isNull() || copies < 1)
        return;

    // We make the copies ourselves; the printer making them too would give copies x copies pages.
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1 && !printer.newPage())
            break;
        // Each page is stamped when it is printed, as a page of its own.
        drawGraphPage(painter, image, printedDateTimeLine(QDateTime::currentDateTime(), QLocale::system()));
    }
    painter.end();
}

}  // namespace vantrel
