// Twips to pixels and back: rounding, and edges that meet in twips meeting in pixels.
#include "platform/twips.h"

#include <QTest>

using namespace vantrel;

class TwipsTest : public QObject {
    Q_OBJECT
private slots:
    void twipsToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("inch at 96") << 1440 << 96.0 << 96;
        QTest::newRow("15 twips a pixel at 96") << 15 << 96.0 << 1;
        QTest::newRow("button row at 96") << 612 << 96.0 << 41;
        QTest::newRow("1.47 pixels") << 22 << 96.0 << 1;
        QTest::newRow("0.5 to even") << 5 << 144.0 << 0;
        QTest::newRow("1.5 to even") << 15 << 144.0 << 2;
        QTest::newRow("inch at 144") << 1440 << 144.0 << 144;
        QTest::newRow("negative offset") << -2400 << 96.0 << -160;
    }
    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(::twipsToPixels(twips, dpi), pixels);
    }

    void pixelConversionKeepsEdgesTogether()
    {
        // Two panels that meet in twips meet in pixels at any dpi, and whole pixels survive the round trip.
        for (double dpi : {72.0, 96.0, 120.0, 144.0}) {
            const TwipRect a{2280, 1440, 7777, 503};
            const TwipRect b{a.left + a.width, a.top + a.height, 1234, 77};
            const QRect pa = ::twipsToPixels(a, dpi, dpi);
            const QRect pb = ::twipsToPixels(b, dpi, dpi);
            QCOMPARE(pa.x() + pa.width(), pb.x());
            QCOMPARE(pa.y() + pa.height(), pb.y());
            for (int px : {0, 1, 41, 1000})
                QCOMPARE(::twipsToPixels(pixelsToTwips(px, dpi), dpi), px);
        }
    }
};

QTEST_GUILESS_MAIN(TwipsTest)
#include "twips_test.moc"
