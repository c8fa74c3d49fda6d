#include "datalog/widgets/memory_bar.h"

#include <QPixmap>
#include <QTest>

#include <cmath>

using namespace vantrel;

namespace {

QImage render(double value)
{
    MemoryBar bar;
    bar.setValue(value);
    return bar.grab().toImage();
}

}  // namespace

class MemoryBarTest : public QObject {
    Q_OBJECT
private slots:
    // The value is kept as given and drawn within the scale.
    void valueDrawnWithinTheScale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("drawnAs");
        QTest::newRow("above") << 100.5 << 100.0;
        QTest::newRow("below") << -3.0 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }
    void valueDrawnWithinTheScale()
    {
        QFETCH(double, value);
        QFETCH(double, drawnAs);
        MemoryBar bar;
        bar.setValue(value);
        QVERIFY(bar.value() == value || (std::isnan(value) && std::isnan(bar.value())));
        QCOMPARE(render(value), render(drawnAs));
        QVERIFY(render(50) != render(drawnAs));
    }

    // The program reads the tooltip back as its change detector, so it must come back as written.
    void tooltipIsTheWidgetsOwn()
    {
        MemoryBar bar;
        bar.setToolTip(" 59 Mins");
        QCOMPARE(bar.toolTip(), QStringLiteral(" 59 Mins"));
    }
};

QTEST_MAIN(MemoryBarTest)
#include "memory_bar_test.moc"
