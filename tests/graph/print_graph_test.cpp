/*
 * Checks how a graph is printed, from the print dialog to the finished PDF. The tests that call
 * PRINT_GRAPH give it a real widget, a PDF printer and a scripted dialog object, then examine the
 * output, the widget's look, or both. An accepted dialog must leave the fixed screen look, a
 * cancelled one whatever the widget had before. Two tests work on pixels instead: one scans the
 * captured image for leftover screen colours, the other draws a page into an image of printer
 * resolution and measures where text and picture lie.
 */
#include "graph/widgets/graph_widget.h"
#include "graph/widgets/print_graph.h"
#include "pdf_pages.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace vantrel;

namespace {

// Answers the print dialog as a user would who chose a copy count and pressed OK (or Cancel).
class ScriptedDialogs final : public Dialogs {
public:
    bool accept = true;
    int copies = 1;
    int printAsked = 0;
    PrintRequest lastRequest;

    MessageAnswer message(const MessageRequest &) override { return MessageAnswer::Ok; }
    QString saveFileName(const SaveRequest &) override { return QString(); }
    bool print(QPrinter &printer, const PrintRequest &request, int &chosen) override
    {
        // The request is recorded before the Cancel check, so a refused dialog still counts as
        // asked; printer and chosen are then left as they were.
        ++printAsked;
        lastRequest = request;
        if (!accept)
            return false;
        // A real dialog leaves its count on the printer too.
        printer.setCopyCount(copies);
        chosen = copies;
        return true;
    }
};

// The size is fixed here because capturedImageHasThePaperColours expects exactly twice 600 by 400.
// The values run between -2 and 4 over almost four periods (499 / 20 = 24.95 radians), so the
// curve lies on both sides of zero.
void fillWithSine(GraphWidget &graph)
{
    graph.resize(600, 400);
    for (int i = 0; i < 500; ++i)
        graph.appendValue(std::sin(i / 20.0) * 3 + 1);
}

// Expects one fixed look in which only the fill option varies. A failing QCOMPARE returns from
// this helper, not from the calling test, so the call belongs at the end of a test.
void verifyScreenAppearance(const GraphWidget &graph, bool fill)
{
    const GraphColours c = graph.colours();
    QCOMPARE(c.background, Rgb(0x000000));
    QCOMPARE(c.plotArea, Rgb(0x000000));
    for (const AxisColours &axis : {c.x, c.y}) {
        QCOMPARE(axis.line, Rgb(0xFFFF00));
        QCOMPARE(axis.ticks, Rgb(0xFFFF00));
        QCOMPARE(axis.grid, Rgb(0xFFFF00));
        QCOMPARE(axis.labels, Rgb(0xFFFF00));
    }
    QCOMPARE(c.plotLine, Rgb(0x00FF00));
    QCOMPARE(c.plotFill, Rgb(0x0000FF));
    QCOMPARE(graph.fillToBase(), fill);
    QCOMPARE(graph.axisLabelFormat(GraphAxis::Y), QStringLiteral("#.###k"));
    QCOMPARE(graph.axisLabelFormat(GraphAxis::X), QString());
}

}  // namespace

class PrintGraphTest : public QObject {
    Q_OBJECT
private slots:
    // The system's short date and its long time to the second, without the time-zone field wherever
    // the locale puts it.
    void dateTimeLine_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("line");
        QTest::newRow("en_US") << "en_US"
                               << "12/18/26\t6:16:07 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "18.12.26\t18:16:07";
        QTest::newRow("zone first") << "zh_CN"
                                    << "2026/12/18\t18:16:07";
        QTest::newRow("ja_JP") << "ja_JP" << QString::fromUtf8("2026/12/18\t18\u664216\u520607\u79d2");
    }
    void dateTimeLine()
    {
        QFETCH(QString, locale);
        QFETCH(QString, line);
        // Day 18 cannot be taken for a month and hour 18 tells a 12-hour clock from a 24-hour one.
        // UTC keeps the result independent of the machine's own time zone.
        const QDateTime now(QDate(2026, 12, 18), QTime(18, 16, 7), Qt::UTC);
        QCOMPARE(printedDateTimeLine(now, QLocale(locale)), line);
    }

    void eachCopyIsOnePage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        GraphWidget graph;
        fillWithSine(graph);
        ScriptedDialogs dialogs;
        // The dialog puts this 3 on the printer as well as in its answer. If the printer kept it
        // while the loop also ran three times, a real device could be asked for nine pages.
        dialogs.copies = 3;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("graph.pdf")));

        PRINT_GRAPH(graph, dialogs, printer, false);

        QCOMPARE(dialogs.printAsked, 1);
        QVERIFY(!dialogs.lastRequest.allowSelection);
        QVERIFY(!dialogs.lastRequest.allowPrintToFile);
        QVERIFY(dialogs.lastRequest.allowCopies);
        QCOMPARE(pdfPageCount(printer.outputFileName()), 3);
        // The printer was told to make one of each page: our loop makes the copies.
        QCOMPARE(printer.copyCount(), 1);
    }

    void screenAppearanceIsPutBack_data()
    {
        QTest::addColumn<bool>("fill");
        QTest::newRow("fill option off") << false;
        QTest::newRow("fill option on") << true;
    }
    void screenAppearanceIsPutBack()
    {
        QFETCH(bool, fill);
        QTemporaryDir dir;
        GraphWidget graph;
        fillWithSine(graph);
        // Colours and fill start out different from the expected end state, so a widget that was
        // never touched, or was given back its earlier look, fails the check. With fill false, for
        // instance, it starts filled and must end unfilled.
        GraphColours odd;
        odd.plotLine = 0xFF0000;
        odd.plotFill = 0x808080;
        graph.setColours(odd);
        graph.setFillToBase(!fill);
        ScriptedDialogs dialogs;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("graph.pdf")));

        PRINT_GRAPH(graph, dialogs, printer, fill);

        QCOMPARE(pdfPageCount(printer.outputFileName()), 1);
        verifyScreenAppearance(graph, fill);
    }

    void capturedImageHasThePaperColours()
    {
        GraphWidget graph;
        fillWithSine(graph);
        // The area under the curve has to be painted, or a fill left in screen blue could not show
        // up in the scan below.
        graph.setFillToBase(true);
        const QImage image = CAPTURE_GRAPH_IMAGE(graph, true);
        // The whole graph at twice its size, though it was never shown on screen.
        QCOMPARE(image.size(), QSize(1200, 800));
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));
        int black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                QVERIFY2(c != QColor(0, 255, 0) && c != QColor(255, 255, 0) && c != QColor(0, 0, 255),
                         qPrintable(QStringLiteral("screen colour at %1,%2").arg(x).arg(y)));
                black += c == QColor(Qt::black);
            }
        }
        // More black than one line of pixels across the whole 1200-pixel width could supply, so an
        // almost blank image does not pass.
        QVERIFY(black > image.width());
        verifyScreenAppearance(graph, true);
    }

    void cancelPrintsAndChangesNothing()
    {
        QTemporaryDir dir;
        GraphWidget graph;
        fillWithSine(graph);
        // Neither this colour nor the label format below belongs to the screen look. Cancel must
        // therefore skip the restoring step too, not just the printing.
        GraphColours odd;
        odd.plotLine = 0xFF0000;
        graph.setColours(odd);
        graph.setAxisLabelFormat(GraphAxis::Y, QStringLiteral(".###k"));
        ScriptedDialogs dialogs;
        dialogs.accept = false;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("graph.pdf")));

        PRINT_GRAPH(graph, dialogs, printer, true);

        QVERIFY(!QFile::exists(printer.outputFileName()));
        QCOMPARE(graph.colours().plotLine, Rgb(0xFF0000));
        QCOMPARE(graph.axisLabelFormat(GraphAxis::Y), QStringLiteral(".###k"));
    }

    // At printer resolution: the time after the tab stays on the page and the image does not cover the line.
    void pageHasTheDateLineAboveTheImage()
    {
        constexpr int kDpi = 1200;
        QImage page(int(7.5 * kDpi), int(0.75 * kDpi), QImage::Format_RGB32);
        // Fonts sized in points scale with the device's resolution, so it has to be set before the
        // painter is created. 1200 / 0.0254 rounds to 47244 dots per metre.
        page.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
        page.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
        page.fill(Qt::white);
        QImage graphImage(700, 500, QImage::Format_RGB32);
        // Mid grey keeps three things apart: the white page, the picture at 128, and text, which
        // the scan below counts only when darker than 100.
        graphImage.fill(QColor(128, 128, 128));
        QPainter painter(&page);
        const QFontMetrics metrics = painter.fontMetrics();
        drawGraphPage(painter, graphImage, QStringLiteral("18 Dec 2026\t10:37:35"));
        painter.end();

        const int imageLeft = kDpi / 4;
        int imageTop = -1;
        for (int y = 0; y < page.height() && imageTop < 0; ++y) {
            // The probe column lies 10 pixels inside the expected left edge, so rounding of that
            // edge does not matter. imageTop stays -1 if no grey is found, which the next check
            // rejects.
            if (QColor(page.pixel(imageLeft + 10, y)) == QColor(128, 128, 128))
                imageTop = y;
        }
        QVERIFY(imageTop >= kDpi / 4);
        int inkBottom = -1;
        int inkRight = -1;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 100) {
                    inkBottom = std::max(inkBottom, y);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        QVERIFY(inkBottom > 0 && inkBottom < imageTop);
        QVERIFY2(inkRight > metrics.horizontalAdvance(QStringLiteral("18 Dec 2026 10:37")),
                 "the time after the tab is not on the page");
        // 7 * 1200 = 8400 on a page 9000 pixels wide, so at least half an inch stays free on the
        // right.
        QVERIFY(inkRight < 7 * kDpi);
    }

    void printerFailureEndsSilentlyWithTheScreenBack()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        GraphWidget graph;
        fillWithSine(graph);
        ScriptedDialogs dialogs;
        // With two copies requested, the failure comes while more than one page is still due; the
        // dialog must not be shown again for the rest.
        dialogs.copies = 2;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The parent of the output is a regular file: the printer cannot start.
        printer.setOutputFileName(dir.filePath(QStringLiteral("file/graph.pdf")));

        PRINT_GRAPH(graph, dialogs, printer, true);

        QCOMPARE(dialogs.printAsked, 1);
        verifyScreenAppearance(graph, true);
    }
};

QTEST_MAIN(PrintGraphTest)
#include "print_graph_test.moc"
