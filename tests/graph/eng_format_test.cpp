/*
 * Checks the text ENG_FORMAT makes of a number, row by row: a mantissa with at least one decimal
 * and at most five, followed by a prefix letter where the size of the value calls for one.
 */
#include "graph/eng_format.h"

#include <QTest>

using namespace vantrel;

class EngFormatTest : public QObject {
    Q_OBJECT
private slots:
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("negative, no prefix") << -3.3 << "-3.3";
        QTest::newRow("0.05 is milli") << 0.05 << "50.0m";
        QTest::newRow("negative milli") << -0.002 << "-2.0m";
        QTest::newRow("five decimals at most") << 123.456789 << "123.45679";
        // 999.96 already goes to kilo, as 0.99996 of it, although it is below 1000.
        QTest::newRow("mantissa rounds up into kilo") << 999.96 << "0.99996K";
        QTest::newRow("kilo") << 1234.5 << "1.2345K";
        QTest::newRow("mega") << 4e7 << "40.0M";
        // 0.15 keeps nano, yet 0.022 nano in the next row goes down to 22.0P: the change lies
        // between them.
        QTest::newRow("nano") << 1.5e-10 << "0.15n";
        QTest::newRow("pico") << 2.2e-11 << "22.0P";
        QTest::newRow("beyond the table is pico") << 1e-15 << "0.001P";
        QTest::newRow("micro") << 4e-6 << "4.0u";
        QTest::newRow("negative mega") << -2.5e6 << "-2.5M";
        QTest::newRow("lowest unprefixed") << 0.1 << "0.1";
        // No larger prefix takes over from mega, so the mantissa grows instead.
        QTest::newRow("highest mega group") << 5e12 << "5000000.0M";
        QTest::newRow("three-digit exponent") << 1e-100 << "0.0P";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ENG_FORMAT(value), text);
    }
};

QTEST_GUILESS_MAIN(EngFormatTest)
#include "eng_format_test.moc"
