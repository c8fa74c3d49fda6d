/*
 * Renders each icon listed in kAll to an ARGB32 image and checks the pixels, without any stored
 * reference pictures. Pictures are held against each other for uniqueness, against their disabled
 * form for greyness, and against a second rendering made after drawIconAhead. That last check
 * changes where later pixmaps come from, so the order of the test slots matters.
 */
#include "ui/icons.h"

#include <QImage>
#include <QTest>

using namespace vantrel;

namespace {

// An icon left out of this list is not covered by the coverage, uniqueness and grey checks, which
// loop over it.
constexpr IconId kAll[] = {IconId::Save,       IconId::Print,    IconId::Play,   IconId::Stop, IconId::PageUp,
                           IconId::PageDown,   IconId::Reset,    IconId::Zoom,   IconId::Help, IconId::Exit,
                           IconId::MoreAcross, IconId::MoreDown, IconId::Program};

QImage render(IconId id, int size, QIcon::Mode mode = QIcon::Normal)
{
    return vantrelIcon(id).pixmap(QSize(size, size), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Gives the share of pixels with alpha above 128, so 64 such pixels in a 16 by 16 image give 0.25.
// The image must not be empty, because its area is the divisor.
double coverage(const QImage &image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return double(opaque) / (image.width() * image.height());
}

}  // namespace

class IconsTest : public QObject {
    Q_OBJECT
private slots:
    void everyPictureIsDrawnAtToolbarSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16;
        QTest::newRow("24") << 24;
        QTest::newRow("32") << 32;
        QTest::newRow("64") << 64;
    }
    void everyPictureIsDrawnAtToolbarSizes()
    {
        QFETCH(int, size);
        QList<QImage> seen;
        for (IconId id : kAll) {
            const QImage image = render(id, size);
            QCOMPARE(image.size(), QSize(size, size));
            const double covered = coverage(image);
            // A blank picture (0.0) and a completely filled one (1.0) both fail here; the icon's
            // number is printed to tell which.
            QVERIFY2(covered > 0.15 && covered < 0.9, qPrintable(QString::number(int(id))));
            // The list starts empty for every data row, so pictures are compared only with others
            // of the same size.
            QVERIFY2(!seen.contains(image), "two buttons share one picture");
            seen << image;
        }
    }

    void disabledPicturesAreGrey()
    {
        for (IconId id : kAll) {
            const QImage normal = render(id, 32);
            const QImage grey = render(id, 32, QIcon::Disabled);
            QVERIFY(normal != grey);
            // Greying may change colours but not the shape: as many pixels must stay above the
            // alpha threshold.
            QCOMPARE(coverage(grey), coverage(normal));
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const QRgb p = grey.pixel(x, y);
                    // Only fully opaque pixels are tested, and their channels may differ by up to
                    // 2.
                    if (qAlpha(p) == 255)
                        QVERIFY(qAbs(qRed(p) - qGreen(p)) <= 2 && qAbs(qGreen(p) - qBlue(p)) <= 2);
                }
        }
    }

    // Last: from here on the program's icon comes from the pictures drawn ahead.
    void picturesDrawnAheadAreTheSamePixels()
    {
        constexpr int kSides[] = {16, 24, 32, 64, 128};
        // Both modes are captured before drawIconAhead runs, as they are the reference for
        // everything after it.
        QList<QImage> onTheSpot, disabled;
        for (int side : kSides) {
            onTheSpot << render(IconId::Program, side);
            disabled << render(IconId::Program, side, QIcon::Disabled);
        }
        // A control: drawing one icon ahead must leave another unchanged.
        const QImage otherIcon = render(IconId::Help, 32);
        drawIconAhead(IconId::Program);
        for (int i = 0; i < int(std::size(kSides)); ++i) {
            QCOMPARE(render(IconId::Program, kSides[i]), onTheSpot[i]);
            QCOMPARE(render(IconId::Program, kSides[i], QIcon::Disabled), disabled[i]);
        }
        QCOMPARE(render(IconId::Help, 32), otherIcon);
        // A copy of the icon, as a window keeps, draws the same.
        const QIcon copy = vantrelIcon(IconId::Program);
        // Index 3 is the 64 pixel entry of kSides, matching the size asked for here.
        QCOMPARE(QIcon(copy).pixmap(QSize(64, 64), 1.0).toImage().convertToFormat(QImage::Format_ARGB32), onTheSpot[3]);
    }
};

QTEST_MAIN(IconsTest)
#include "icons_test.moc"
