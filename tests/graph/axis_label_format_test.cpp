/*
 * Checks how a format string and a number become an axis label. QTest calls labels_data once to
 * fill the table, then runs labels for each row, which parses the format and compares the label of
 * the value with the expected text exactly, blanks and signs included.
 */
#include "graph/axis_label_format.h"

#include <QTest>

using namespace vantrel;

class AxisLabelFormatTest : public QObject {
    Q_OBJECT
private slots:
    void labels_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("zero") << "#.###k" << 0.0 << "0";
        QTest::newRow("plain") << "#.###k" << 2.5 << "2.5";
        QTest::newRow("three decimals at most") << "#.###k" << 1.23456 << "1.235";
        QTest::newRow("trailing zeros dropped") << "#.###k" << 12.0 << "12";
        QTest::newRow("kilo") << "#.###k" << 1500.0 << "1.5k";
        QTest::newRow("mega") << "#.###k" << 4e7 << "40M";
        QTest::newRow("milli") << "#.###k" << 0.05 << "50m";
        QTest::newRow("micro") << "#.###k" << -2.5e-6 << "-2.5u";
        QTest::newRow("nano") << "#.###k" << 4e-9 << "4n";
        QTest::newRow("pico") << "#.###k" << 2e-13 << "0.2p";
        // Three decimals turn 999.9996 into 1000, so the prefix has to be settled after rounding:
        // 1k, not 1000.
        QTest::newRow("rounds up into the next prefix") << "#.###k" << 999.9996 << "1k";
        QTest::newRow("below one keeps its zero") << "#.###k" << 0.5 << "500m";
        QTest::newRow("leading zero dropped") << ".###k" << 0.25e-3 << "250u";
        // Without the k in the format 0.5 gets no prefix, whereas the format with it gives 500m.
        QTest::newRow("leading zero dropped below one") << ".###" << 0.5 << ".5";
        QTest::newRow("negative without leading zero") << ".###" << -0.5 << "-.5";
        QTest::newRow("blanks after the number") << "#.###k     " << 2000.0 << "2k     ";
        QTest::newRow("blanks only: no number") << "    " << 123.0 << "    ";
        QTest::newRow("fixed decimals") << "0.00" << 3.0 << "3.00";
        // Rounds to zero even in the smallest prefix, and must lose its minus sign too.
        QTest::newRow("no negative zero") << "#.###k" << -1e-20 << "0";
    }
    void labels()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(AxisLabelFormat::parse(format).label(value), label);
    }
};

QTEST_GUILESS_MAIN(AxisLabelFormatTest)
#include "axis_label_format_test.moc"
