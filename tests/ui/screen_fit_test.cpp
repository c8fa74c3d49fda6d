// Windows within the screen's room, and labels that a long path cannot widen.
#include "ui/screen_fit.h"

#include <QTest>

using namespace vantrel;

class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    void sizeWithinTheScreen_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        // Each side is limited on its own to nine tenths of the room. Here 860 x 620 exceeds both
        // limits and becomes 720 x 540. In the next row nine tenths of 960 is 864, so the width of
        // 860 stays, while 526 gives 473.4 and the height is cut to 473.
        QTest::newRow("800 x 600") << QSize(860, 620) << QRect(0, 0, 800, 600) << QSize(720, 540);
        // 1920 x 1080 at twice the scale, a panel at the top: what the window is given is in device-independent pixels.
        QTest::newRow("1920 x 1080 at scale 2") << QSize(860, 620) << QRect(0, 14, 960, 526) << QSize(860, 473);
        QTest::newRow("room enough") << QSize(760, 520) << QRect(0, 0, 1920, 1050) << QSize(760, 520);
        // An empty rectangle means no limit; taken as a room of zero it would shrink the window to
        // nothing.
        QTest::newRow("no screen known") << QSize(760, 520) << QRect() << QSize(760, 520);
    }
    void sizeWithinTheScreen()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QTEST(sizeWithin(wanted, available), "size");
    }

    void longWordsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cut");
        // 209 characters without a space, so it counts as one word.
        const QString path = QStringLiteral("/dev/") + QString(200, u'a') + QStringLiteral("/end");
        const QString shortPath =
            QStringLiteral("/dev/serial/by-id/usb-Prolific_USB-Serial_Controller_A1B2-if00-port0");
        QTest::newRow("nothing long") << "COM 2 now opens " + shortPath + "."
                                      << "COM 2 now opens " + shortPath + ".";
        // The comma belongs to the word, as only spaces divide words. The cut keeps 49 characters,
        // the ellipsis and the last 50, which are 49 of the path and the comma: 100 in all.
        QTest::newRow("a long path in a sentence")
            << "COM 1 now opens " + path + ", but it cannot be opened yet: Permission denied."
            << "COM 1 now opens " + path.left(49) + QChar(0x2026) + path.right(49)
                   + ", but it cannot be opened yet: Permission denied.";
        // With no comma the last 50 characters are all the path's. Both spaces between the words
        // must survive the cut.
        QTest::newRow("two, spaces kept")
            << path + "  " + path
            << path.left(49) + QChar(0x2026) + path.right(50) + "  " + path.left(49) + QChar(0x2026) + path.right(50);
        // A word of just the limit is left whole; the cut begins one character later.
        QTest::newRow("exactly the longest") << QString(kLongestShownWord, u'x') << QString(kLongestShownWord, u'x');
    }
    void longWordsCut()
    {
        QFETCH(QString, text);
        const QString cut = withLongWordsCut(text);
        QTEST(cut, "cut");
        // The rows spell out their lengths in numbers; this ties them to the constant.
        for (const QString &word : cut.split(u' ', Qt::SkipEmptyParts))
            QVERIFY(word.size() <= kLongestShownWord);
    }

    // Its hint stays that of a path of the usual length, it shows the path's two ends, and the whole
    // path is its text and its tooltip.
    void elidedLabelShowsTheEnds()
    {
        ElidedLabel label;
        const QString target = QStringLiteral("/dev/") + QString(3822, u'x');
        label.setText(target);
        // The hints are measured in average characters of the label's font and must not follow the
        // text, or a layout would widen the window for a path of 3827 characters.
        QVERIFY(label.sizeHint().width() <= label.fontMetrics().averageCharWidth() * 48);
        QVERIFY(label.minimumSizeHint().width() <= label.fontMetrics().averageCharWidth() * 8);
        label.resize(300, label.sizeHint().height());
        QVERIFY2(label.shownText().startsWith(QStringLiteral("/dev/")) && label.shownText().contains(QChar(0x2026)),
                 qPrintable(label.shownText()));
        // Measured in the label's own font, the shortened text must fit the 300 pixels it was
        // given.
        QVERIFY(label.fontMetrics().horizontalAdvance(label.shownText()) <= 300);
        QCOMPARE(label.text(), target);
        QCOMPARE(label.toolTip(), target);

        // A short path set after a long one is shown whole, and the old tooltip goes, as it would
        // only repeat what can be read.
        label.setText(QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(label.shownText(), QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(label.toolTip().isEmpty());
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
