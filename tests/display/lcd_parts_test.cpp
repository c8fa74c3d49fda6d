// The LCD's lettering sized to its label: the largest bold font up to a size in which every text fits.
#include "display/widgets/lcd_parts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <algorithm>

using namespace vantrel;

namespace {

int widestAt(int pixels, const QStringList &texts)
{
    const QFontMetrics metrics(lcdFont(pixels));
    int w = 0;
    for (const QString &text : texts)
        w = std::max(w, metrics.horizontalAdvance(text));
    return w;
}

}  // namespace

class LcdPartsTest : public QObject {
    Q_OBJECT
private slots:
    // What trying every size from the largest down finds, the first that fits, and never under 6 pixels
    // (a size asked for under 6 is given as it is).
    void fittingFontIsTheLargestThatFits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maxPixels");
        QTest::addColumn<QStringList>("texts");
        const QStringList digits{QStringLiteral("8888.")};
        const QStringList units{"Logic", "MOHM", "KOHM", "mA AC", "uA AC"};
        QTest::newRow("digits, room to spare") << 900 << 90 << digits;
        QTest::newRow("digits, narrow") << 160 << 90 << digits;
        QTest::newRow("digits, a restored window") << 230 << 70 << digits;
        QTest::newRow("units") << 80 << 40 << units;
        QTest::newRow("annunciator") << 45 << 30 << QStringList{QStringLiteral("DIODE")};
        QTest::newRow("no room for any") << 4 << 40 << digits;
        QTest::newRow("asked under 6") << 200 << 5 << digits;
        // Every width a label may have: the sizes tried on copies of one font must find what trying
        // loaded fonts finds.
        for (int width = 8; width <= 420; width += 3) {
            QTest::addRow("digits, %d", width) << width << 90 << digits;
            QTest::addRow("units, %d", width) << width << 40 << units;
            QTest::addRow("annunciator, %d", width) << width / 3 << 30 << QStringList{QStringLiteral("DIODE")};
        }
    }
    void fittingFontIsTheLargestThatFits()
    {
        QFETCH(int, width);
        QFETCH(int, maxPixels);
        QFETCH(QStringList, texts);
        QLabel label;
        label.resize(width, 40);
        int expected = maxPixels;
        while (expected > 6 && widestAt(expected, texts) > width - 2)
            --expected;
        const QFont font = fittingFont(&label, texts, maxPixels);
        QCOMPARE(font.pixelSize(), expected);
        QCOMPARE(font, lcdFont(expected));
    }
};

QTEST_MAIN(LcdPartsTest)
#include "lcd_parts_test.moc"
