/*
 * Looks up texts with msgTableEntry, one index per row, for filled places, an empty one and
 * indexes outside the table on both sides.
 */
#include "meter/msg_table.h"

#include <QTest>

using namespace vantrel;

class MsgTableTest : public QObject {
    Q_OBJECT
private slots:
    void entries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("overflow") << 0 << " OF ";
        QTest::newRow("open") << 4 << "OPEn";
        QTest::newRow("blanks") << 10 << "    ";
        QTest::newRow("last filled") << 14 << "----";
        // An empty place and an index out of range give the same empty text, unlike the four
        // blanks of index 10.
        QTest::newRow("empty") << 15 << "";
        QTest::newRow("past the end") << 16 << "";
        QTest::newRow("negative") << -1 << "";
        QTest::newRow("far past") << 255 << "";
    }
    void entries()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(msgTableEntry(index), text);
    }
};

QTEST_GUILESS_MAIN(MsgTableTest)
#include "msg_table_test.moc"
