#include "graph/print_graph.h"

#include "graph/graph_widget.h"
#include "ui/dialogs.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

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

QString dateTimeLine()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + u'\t' + locale.toString(now.time(), QLocale::ShortFormat);
}

} // namespace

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
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    const QString line = dateTimeLine();
    const int lineHeight = painter.fontMetrics().lineSpacing();
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1 && !printer.newPage())
            break;
        // An empty line, then the date and time.
        const QRect textRect(0, lineHeight, int(kImageWidthInches * dpiX), lineHeight);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextSingleLine, line);
        // A large printer font would put the date line under the image; the image then goes below it.
        const double top = std::max(kImageTopInches * dpiY, double(textRect.bottom() + 1));
        const QRectF target(kImageLeftInches * dpiX, top, kImageWidthInches * dpiX, kImageHeightInches * dpiY);
        painter.drawImage(target, image);
    }
    painter.end();
}
