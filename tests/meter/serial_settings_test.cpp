/*
 * Checks that parseSerialSettings turns a text of baud, parity, data bits and stop bits, separated
 * by commas, into those four values, or gives no result. One table pairs texts with the values
 * they must yield; the other lists texts that must be refused as a whole, with no default put in
 * for a bad field.
 */
#include "meter/serial_settings.h"

#include <QTest>

using namespace vantrel;

// Qt's meta-type system has to know the enum before it can be a data column and be read with
// QFETCH.
Q_DECLARE_METATYPE(SerialSettings::StopBits)

class SerialSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void accepted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("baud");
        QTest::addColumn<char>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<SerialSettings::StopBits>("stopBits");
        using S = SerialSettings::StopBits;
        QTest::newRow("meter") << "4800,n,8,1" << 4800 << 'n' << 8 << S::One;
        // Parity is accepted in either case but stored in lower case, so E comes back as e.
        QTest::newRow("upper case parity") << "9600,E,7,2" << 9600 << 'e' << 7 << S::Two;
        QTest::newRow("one and a half") << "1200,o,5,1.5" << 1200 << 'o' << 5 << S::OneAndHalf;
        QTest::newRow("mark") << "110,m,6,1" << 110 << 'm' << 6 << S::One;
        QTest::newRow("space") << "115200,s,8,2" << 115200 << 's' << 8 << S::Two;
    }
    void accepted()
    {
        QFETCH(QString, text);
        QFETCH(int, baud);
        QFETCH(char, parity);
        QFETCH(int, dataBits);
        QFETCH(SerialSettings::StopBits, stopBits);
        const auto s = parseSerialSettings(text);
        // QVERIFY leaves the function when it fails, so an empty result is never dereferenced
        // below.
        QVERIFY(s);
        QCOMPARE(s->baud, baud);
        QCOMPARE(s->parity, parity);
        QCOMPARE(s->dataBits, dataBits);
        QVERIFY(s->stopBits == stopBits);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("three fields") << "4800,n,8";
        QTest::newRow("five fields") << "4800,n,8,1,1";
        QTest::newRow("empty field") << "4800,,8,1";
        QTest::newRow("baud not a number") << "fast,n,8,1";
        QTest::newRow("baud zero") << "0,n,8,1";
        QTest::newRow("baud signed") << "-4800,n,8,1";
        QTest::newRow("baud with blank") << " 4800,n,8,1";
        // 4800000000 is above 2147483647, the limit of a 32-bit int, and must be refused, not
        // wrapped.
        QTest::newRow("baud too long") << "4800000000,n,8,1";
        QTest::newRow("parity unknown") << "4800,x,8,1";
        QTest::newRow("parity word") << "4800,none,8,1";
        QTest::newRow("four data bits") << "4800,n,4,1";
        QTest::newRow("nine data bits") << "4800,n,9,1";
        QTest::newRow("three stop bits") << "4800,n,8,3";
        // Equal to 1 as a number, yet refused: the spelling counts.
        QTest::newRow("stop bits 1.0") << "4800,n,8,1.0";
        QTest::newRow("semicolons") << "4800;n;8;1";
    }
    void refused()
    {
        QFETCH(QString, text);
        QVERIFY(!parseSerialSettings(text));
    }
};

QTEST_GUILESS_MAIN(SerialSettingsTest)
#include "serial_settings_test.moc"
