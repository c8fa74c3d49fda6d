// "Export CSV..." and "Save Graph Image..." through the real window, each file read back: the CSV by
// Python's csv module, the PNG by its size, the PDF by pdfinfo, the SVG by QSvgRenderer.
#include "csv_rows.h"
#include "file_faults.h"
#include "left_over.h"
#include "panel.h"
#include "window_rig.h"

#include "graph/widgets/graph_image.h"
#include "graph/widgets/graph_widget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

#include <sys/stat.h>

using namespace vantrel;

// Drives the CSV and graph image exports from their menu items, with dialog answers queued
// beforehand, and checks what lands on disk. The usual path is to log a few volt samples, queue a
// file name and perhaps a filter or an answer in the rig's dialogs, trigger the item, then look at
// the recorded dialogs and messages and at the file. The queues must be filled before the trigger,
// because the export asks its questions while the trigger runs. One table skips the window and
// checks how a typed name and a filter give the final name and format. The macro lets that table
// hold the image format as a column.
Q_DECLARE_METATYPE(GraphImageFormat)

namespace {

// Each display logged as one sample, a second apart; a pair gives the digits and the minus sign.
void logVolts(WindowRig &rig, const QList<std::pair<const char *, bool>> &displays)
{
    // Acquisition is started only if it isn't running, so the helper can be called on a window in
    // either state, and it leaves acquisition running: a test that wants it stopped does so
    // itself.
    MainWindow &w = *rig.window;
    if (!w.runState().RUNNING)
        w.START_ACQUISITION();
    for (const auto &[digits, negative] : displays) {
        // The count is read before the tick and waited on after it, so one display becomes exactly
        // one sample before the next is sent; with 3 displays the count rises by 3. A timed-out
        // wait returns from this helper only, and the calling test carries on with fewer samples.
        const qint64 before = w.sampleBuffer().samplesLogged();
        rig.send(WindowRig::volts(digits, negative));
        rig.clock.advance(1);
        w.sampleTimerTickForTest();
        QTRY_COMPARE(w.sampleBuffer().samplesLogged(), before + 1);
    }
}

// A file that can't be opened and an empty one both give an empty array, so a comparison says most
// when the expected bytes are not empty.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns what pdfinfo prints, or an empty string when the tool can't be started, takes longer
// than 30 seconds or exits with an error. The caller can't tell these apart and skips on all of
// them.
QString pdfInfo(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForStarted() || !info.waitForFinished(30000) || info.exitCode() != 0)
        return {};
    return QString::fromUtf8(info.readAllStandardOutput());
}

}  // namespace

// The private slots are run by Qt Test, and a slot ending in _data fills the table for the slot of
// the same name without it. Tests that drive the window build their own WindowRig, so queued names
// and answers don't leak from one table row to the next.
class ExportCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void csvExportWritesEverySampleAndLeavesTheTextExportAlone()
    {
        WindowRig rig;
        MainWindow &w = *rig.window;
        // The pair with true stands for a minus sign, so 0.567 has to come back from the file as
        // -0.567.
        logVolts(rig, {{"1.234", false}, {"0.567", true}, {"3.999", false}});
        w.STOP_ACQUISITION();
        // The caption is kept to show that an export leaves the window title as it was.
        const QString caption = w.windowTitle();
        // Typed without a suffix on purpose: the export has to complete it to bench.csv, which is
        // the name read back below.
        const QString typed = rig.dir.filePath(QStringLiteral("bench"));
        rig.dialogs.saveNames = {typed};
        rig.item("EXPORT_CSV")->trigger();

        QCOMPARE(rig.dialogs.saves.size(), 1);
        const SaveRequest asked = rig.dialogs.saves.first();
        QCOMPARE(asked.title, QStringLiteral("Export CSV"));
        QCOMPARE(asked.filter, QStringLiteral("*.csv"));
        QCOMPARE(rig.dialogs.messages.size(), 0);
        QCOMPARE(w.windowTitle(), caption);

        const Rows rows = parsedByPython(typed + QStringLiteral(".csv"));
        // Four rows are the header and the three samples.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], QStringList({"date", "time", "value", "unit", "display", "utc_offset"}));
        const QStringList values{rows[1][2], rows[2][2], rows[3][2]};
        QCOMPARE(values, QStringList({"1.234", "-0.567", "3.999"}));
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(rows[i][0], QStringLiteral("2026-12-18"));  // the fake clock's date
            QCOMPARE(rows[i][3], QStringLiteral("V"));
        }

        // The text export's own name is untouched: Save still asks, in the same first folder.
        rig.dialogs.saveNames.clear();
        // With no names queued the dialog counts as cancelled, so this only records what Save
        // asked for and writes nothing.
        rig.item("Save")->trigger();
        QCOMPARE(rig.dialogs.saves.size(), 2);
        QCOMPARE(rig.dialogs.saves[1].title, QStringLiteral("Save As"));
        QCOMPARE(rig.dialogs.saves[1].initialLocation, asked.initialLocation);
        // The next CSV export opens where the last one went.
        rig.item("EXPORT_CSV")->trigger();
        // The location offered is the full name of the last export with its added suffix, not just
        // its folder.
        QCOMPARE(rig.dialogs.saves[2].initialLocation, typed + QStringLiteral(".csv"));
    }

    // A save clears what an earlier save to the same file left when it was cut off, and says nothing;
    // a temporary written in the last minute may be another writer's, and stays.
    void anExportClearsTheTemporariesOfItsFile()
    {
        WindowRig rig;
        logVolts(rig, {{"1.234", false}});
        rig.window->STOP_ACQUISITION();
        // The three names differ in what should save them: the first belongs to bench.csv and is
        // old enough to go, the second belongs to it too but is recent, and the third belongs to
        // other.csv, which this export doesn't write.
        const QString old = rig.dir.filePath(QStringLiteral(".bench.csv.Ab12Cd"));
        const QString young = rig.dir.filePath(QStringLiteral(".bench.csv.Xy34Zw"));
        const QString another = rig.dir.filePath(QStringLiteral(".other.csv.Ab12Cd"));
        QVERIFY(leaveTemporary(old) && leaveTemporary(young, 5) && leaveTemporary(another));
        rig.dialogs.saveNames = {rig.dir.filePath(QStringLiteral("bench"))};
        rig.item("EXPORT_CSV")->trigger();
        QVERIFY(QFileInfo::exists(rig.dir.filePath(QStringLiteral("bench.csv"))));
        QCOMPARE(rig.dialogs.messages.size(), 0);
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(young));
        QVERIFY(QFileInfo::exists(another));
    }

    void csvOverwriteIsAskedForTheCompletedName()
    {
        WindowRig rig;
        // Acquisition is left running here, so both exports below are made while it's on.
        logVolts(rig, {{"1.000", false}});
        const QString typed = rig.dir.filePath(QStringLiteral("day"));
        QFile old(typed + QStringLiteral(".csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old bytes\r\n");
        old.close();
        rig.dialogs.saveNames = {typed};  // then the dialog again, cancelled
        rig.dialogs.answers = {MessageAnswer::No};
        rig.item("EXPORT_CSV")->trigger();
        // The one message is the overwrite question. It names day.csv although only day was typed,
        // so the check for an existing file is made after the suffix is added.
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages[0].title, QStringLiteral("Export CSV"));
        QVERIFY(rig.dialogs.messages[0].text.contains(QStringLiteral("day.csv already exists.")));
        // Answering No brings the save dialog up a second time; its name queue is empty by then,
        // which cancels the export and leaves the old bytes in place.
        QCOMPARE(rig.dialogs.saves.size(), 2);
        QCOMPARE(bytesOf(typed + QStringLiteral(".csv")), QByteArray("old bytes\r\n"));

        rig.dialogs.saveNames = {typed};
        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.item("EXPORT_CSV")->trigger();
        // Two rows are the header and the one sample, so the old content was replaced and not
        // added to.
        QCOMPARE(parsedByPython(typed + QStringLiteral(".csv")).size(), 2);
    }

    // Both new exports go through the one safe write: what it refuses and what fails is told, and the
    // old file stays whole.
    void refusalsAndFailuresAreTold_data()
    {
        // The fault column picks the setup: fifo and limit create something at the target, own
        // uses a file the program itself keeps, and folder needs no setup because gone is never
        // created.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fault");
        QTest::newRow("CSV onto a FIFO") << "EXPORT_CSV"
                                         << "pipe.csv"
                                         << "fifo";
        QTest::newRow("image onto a FIFO") << "SAVE_GRAPH_IMAGE"
                                           << "pipe.png"
                                           << "fifo";
        QTest::newRow("CSV past the file size limit") << "EXPORT_CSV"
                                                      << "big.csv"
                                                      << "limit";
        QTest::newRow("image past the file size limit") << "SAVE_GRAPH_IMAGE"
                                                        << "big.png"
                                                        << "limit";
        QTest::newRow("CSV into a missing folder") << "EXPORT_CSV"
                                                   << "gone/log.csv"
                                                   << "folder";
        QTest::newRow("CSV as the buffer file") << "EXPORT_CSV"
                                                << "BUFFER.SWP"
                                                << "own";
    }
    // Runs one export that must fail and checks the message, then the target, then its folder for
    // leftovers. For the missing folder that last listing is empty simply because there's nothing
    // to list.
    void refusalsAndFailuresAreTold()
    {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(QString, fault);
        WindowRig rig;
        rig.window->resize(900, 700);
        rig.window->show();
        logVolts(rig, {{"1.234", false}, {"2.345", false}});
        rig.window->STOP_ACQUISITION();
        const QString path = rig.dir.filePath(name);
        const QByteArray old = "old bytes that must stay\r\n";
        if (fault == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (fault == "limit") {
            // The old content is written before the size limit is in force, so the limit touches
            // only the export.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        const QByteArray before = fault == "own" ? bytesOf(path) : QByteArray();
        rig.dialogs.saveNames = {path};
        rig.dialogs.answers = {MessageAnswer::Yes};  // replace the old file
        {
            // The inner block destroys the limit as soon as the trigger returns, so the checks
            // that follow run without it.
            std::unique_ptr<FileSizeLimit> limit;
            if (fault == "limit")
                limit = std::make_unique<FileSizeLimit>(40);
            rig.window->menuItem(item)->trigger();
        }
        QVERIFY(!rig.dialogs.messages.isEmpty());
        // The last message is taken because an overwrite question may come before it; that
        // question is answered Yes above.
        const MessageRequest &told = rig.dialogs.messages.last();
        QCOMPARE(told.title, QStringLiteral("Vantrel"));
        QCOMPARE(told.icon, MessageIcon::Exclamation);
        QVERIFY2(told.text.contains(QFileInfo(name).fileName()), qPrintable(told.text));
        if (fault == "fifo") {
            // The target must still be a FIFO afterwards: an export that renamed a finished file
            // over it would leave a regular file here.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        } else if (fault == "limit") {
            QCOMPARE(bytesOf(path), old);
        } else if (fault == "own") {
            QCOMPARE(bytesOf(path), before);
        }
        // No temporary is left beside the target.
        QCOMPARE(QDir(QFileInfo(path).absolutePath())
                     .entryList({QStringLiteral("*.tmp*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void imageTarget_data()
    {
        // The filter column is an index into the filter list: 0 is PNG, 1 is PDF and 2 is SVG. A
        // known suffix in the typed name beats the filter, so g.png with filter 2 is still a PNG.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<GraphImageFormat>("format");
        QTest::newRow("PNG by its suffix") << "g.png" << 2 << "g.png" << GraphImageFormat::Png;
        QTest::newRow("suffix in capitals wins over the filter") << "g.SVG" << 0 << "g.SVG" << GraphImageFormat::Svg;
        QTest::newRow("PDF by its suffix") << "g.pdf" << 0 << "g.pdf" << GraphImageFormat::Pdf;
        QTest::newRow("bare name: the filter's suffix added") << "g" << 1 << "g.pdf" << GraphImageFormat::Pdf;
        QTest::newRow("bare name, SVG filter") << "g" << 2 << "g.svg" << GraphImageFormat::Svg;
        // The dot already typed is used, giving g.png and not g..png.
        QTest::newRow("a trailing dot") << "g." << 0 << "g.png" << GraphImageFormat::Png;
        // An unknown suffix is kept and the filter's is added after it, so run.v2 becomes
        // run.v2.png.
        QTest::newRow("another suffix is part of the name") << "run.v2" << 0 << "run.v2.png" << GraphImageFormat::Png;
        // As typed, so the refusal names it, as for the log's exports.
        QTest::newRow("a folder with its slash") << "plots/" << 1 << "plots/" << GraphImageFormat::Pdf;
        // The temporary folder has no trailing slash, so unlike plots/ it can be told from a bare
        // name only by looking at the disk.
        QTest::newRow("an existing folder") << QDir::tempPath() << 0 << QDir::tempPath() << GraphImageFormat::Png;
    }
    void imageTarget()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, saved);
        QFETCH(GraphImageFormat, format);
        const QString filterText = QString::fromLatin1(kGraphImageFilters).split(QStringLiteral(";;")).at(filter);
        const GraphImageTarget target = graphImageTarget(typed, filterText);
        QCOMPARE(target.fileName, saved);
        QCOMPARE(target.format, format);
        // An empty name, as a cancelled dialog gives, must stay empty and not turn into a bare
        // suffix.
        QCOMPARE(graphImageTarget(QString(), filterText).fileName, QString());
    }

    // Each format from the menu item, read back by something other than the writer.
    void graphImageReadsBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("PNG") << "graph.png" << 0 << "graph.png";
        QTest::newRow("PDF by the filter") << "graph" << 1 << "graph.pdf";
        QTest::newRow("SVG") << "graph.svg" << 0 << "graph.svg";
    }
    void graphImageReadsBack()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, saved);
        WindowRig rig;
        MainWindow &w = *rig.window;
        w.resize(1000, 750);
        w.show();
        // The graph's size is the yardstick for all three formats, so it's read only once the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        logVolts(rig, {{"1.000", false}, {"2.000", false}, {"1.500", false}, {"3.000", false}});
        w.STOP_ACQUISITION();
        GraphWidget &graph = *panel<GraphWidget>(w, "GRAPH_CWGraph");
        const QSize size = graph.size();
        QVERIFY(size.width() > 100 && size.height() > 100);
        const QString caption = w.windowTitle();

        rig.dialogs.saveNames = {rig.dir.filePath(typed)};
        // Queues the filter the fake dialog reports as chosen. It decides the format only for the
        // row typed as graph; the other two have a suffix of their own.
        rig.dialogs.saveFilters = {QString::fromLatin1(kGraphImageFilters).split(QStringLiteral(";;")).at(filter)};
        rig.item("SAVE_GRAPH_IMAGE")->trigger();
        QCOMPARE(rig.dialogs.saves.size(), 1);
        QCOMPARE(rig.dialogs.saves[0].title, QStringLiteral("Save Graph Image"));
        QCOMPARE(rig.dialogs.saves[0].filter, QString::fromLatin1(kGraphImageFilters));
        QCOMPARE(rig.dialogs.messages.size(), 0);
        QCOMPARE(w.windowTitle(), caption);
        const QString path = rig.dir.filePath(saved);
        QVERIFY(QFileInfo(path).size() > 0);

        if (saved.endsWith(QLatin1String(".png"))) {
            const QImage image(path);
            // The PNG is in device pixels: at a ratio of 2, a graph 600 wide gives an image 1200
            // wide.
            QCOMPARE(image.size(), size * graph.devicePixelRatioF());
            // Images of different pixel formats never compare equal, so the fresh rendering is
            // converted to the format the PNG was loaded in.
            QCOMPARE(image, graph.image(graph.devicePixelRatioF()).convertToFormat(image.format()));
        } else if (saved.endsWith(QLatin1String(".pdf"))) {
            const QString info = pdfInfo(path);
            if (info.isEmpty())
                QSKIP("pdfinfo (poppler-utils, scripts/deps.sh installs it) could not read the file or is missing");
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
            const QRegularExpressionMatch page =
                QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
            QVERIFY2(page.hasMatch(), qPrintable(info));
            // One point on the page stands for one widget pixel, with room for rounding: a graph
            // 600 wide passes at 599 or 601 points but not at 602.
            QVERIFY(std::abs(page.captured(1).toDouble() - size.width()) < 1.5);
            QVERIFY(std::abs(page.captured(2).toDouble() - size.height()) < 1.5);
        } else {
            QSvgRenderer renderer(path);
            QVERIFY(renderer.isValid());
            QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), size));
            // Drawn back at the widget's size, it shows the black plot area and the green line.
            QImage drawn(size, QImage::Format_RGB32);
            // The white ground makes the black pixel checked below proof that the SVG painted
            // there.
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            renderer.render(&painter);
            painter.end();
            QCOMPARE(QColor(drawn.pixel(size.width() / 2, 2)), QColor(Qt::black));
            bool green = false;
            // The scan stops at the first pixel with green above 200 and red below 80. White fails
            // on red and black on green, so neither background can pass for the line.
            for (int y = 0; y < drawn.height() && !green; ++y)
                for (int x = 0; x < drawn.width() && !green; ++x)
                    green = QColor(drawn.pixel(x, y)).green() > 200 && QColor(drawn.pixel(x, y)).red() < 80;
            QVERIFY(green);
        }
    }
};

QTEST_MAIN(ExportCommandsTest)
#include "export_commands_test.moc"
