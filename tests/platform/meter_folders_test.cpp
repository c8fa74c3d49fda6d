// Several meters of one copy: meter 1 in the copy's folder as it always was, the others in METERn
// folders inside it, their numbers, the window's title and the name by which a start finds a window.
#include "platform/meter_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

// Checks the naming rules that let several meters share one copy: number to folder and back, text
// to number, window title, own files and server name. Each slot ending in _data fills a table, and
// Qt Test runs the slot of the same name once per row. Most paths here are made up and only
// compared as text; the test about overwriting is the one that works on disk, in a temporary
// folder. No state passes from one test to another.
class MeterFoldersTest : public QObject {
    Q_OBJECT
private slots:
    void aMeterKeepsItsFilesInItsOwnFolder_data()
    {
        // Carried as int and cast back to ProgramLayout in the test, so the enum needs no metatype
        // declaration to travel through the table.
        QTest::addColumn<int>("layout");
        QTest::newRow("portable") << int(ProgramLayout::Portable);
        QTest::newRow("installed") << int(ProgramLayout::Installed);
    }
    void aMeterKeepsItsFilesInItsOwnFolder()
    {
        QFETCH(int, layout);
        // The fields set next have nothing to do with /data/vantrel. If meterFolders worked them
        // out afresh from the meter's folder instead of copying them, the comparisons for meter 3
        // would fail.
        ProgramFolders located = portableFolders(QStringLiteral("/data/vantrel"));
        located.layout = ProgramLayout(layout);
        located.helpFolder = QStringLiteral("/usr/share/vantrel/VANTREL.HLP");
        located.firstSaveFolder = QStringLiteral("/home/u/Documents");

        const ProgramFolders first = meterFolders(located, 1);
        QCOMPARE(first.programDir, located.programDir);  // nothing moves for a copy with one meter
        QCOMPARE(first.meter, 1);
        const ProgramFolders third = meterFolders(located, 3);
        QCOMPARE(third.programDir, QStringLiteral("/data/vantrel/METER3"));
        QCOMPARE(third.meter, 3);
        QCOMPARE(third.layout, located.layout);
        QCOMPARE(third.helpFolder, located.helpFolder);
        QCOMPARE(third.firstSaveFolder, located.firstSaveFolder);
        // The way back: METER3 leads to the folder that holds all the meters. Without that step,
        // asking the third meter's folders for meter 2 would give /data/vantrel/METER3/METER2.
        QCOMPARE(metersDirOf(third), located.programDir);
        // Taken again from a meter's folders, the meters stay those of the copy.
        QCOMPARE(meterFolders(third, 2).programDir, QStringLiteral("/data/vantrel/METER2"));
        QCOMPARE(meterFolders(third, 1).programDir, located.programDir);
    }

    void meterNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("meter");  // 0: refused
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("the last") << "16" << 16;
        QTest::newRow("past the last") << "17" << 0;
        QTest::newRow("0") << "0" << 0;
        // A plain conversion to a number would read 2 here. Refusing it leaves each meter one
        // spelling, so METER02 can't pass for METER2.
        QTest::newRow("leading zero") << "02" << 0;
        QTest::newRow("sign") << "+2" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("blank") << " 2" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "2a" << 0;
        QTest::newRow("long") << "0000000000002" << 0;
    }
    void meterNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, meter);
        // 0 is no meter's number, so it can stand for a refusal. In the row "1" the two checks
        // part: the text is meter 1, but METER1 is no meter's folder, because meter 1 lives in the
        // copy's own folder.
        QCOMPARE(parseMeterNumber(text).value_or(0), meter);
        // A folder is a meter's only under its own spelling.
        QCOMPARE(meterOfFolderName(QStringLiteral("METER") + text).value_or(0), meter == 1 ? 0 : meter);
    }

    void title_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("meter");
        QTest::addColumn<bool>("otherOpen");
        QTest::addColumn<QString>("title");
        QTest::newRow("one meter") << "Vantrel 1.0" << 1 << false << "Vantrel 1.0";
        QTest::newRow("one meter, a file") << "Vantrel 1.0 - /x/a.txt" << 1 << false << "Vantrel 1.0 - /x/a.txt";
        QTest::newRow("meter 1 of two") << "Vantrel 1.0" << 1 << true << "Vantrel 1.0 - Meter 1";
        // The number goes between the program's name and the file, not at the end.
        QTest::newRow("meter 2 of two, a file")
            << "Vantrel 1.0 - /x/a.txt" << 2 << true << "Vantrel 1.0 - Meter 2 - /x/a.txt";
        // Only meter 1 may go without its number, and only while no other is open. Meter 2 shows
        // its number even when it is alone.
        QTest::newRow("meter 2 alone") << "Vantrel 1.0" << 2 << false << "Vantrel 1.0 - Meter 2";
        QTest::newRow("meter 12") << "Vantrel 1.0" << 12 << true << "Vantrel 1.0 - Meter 12";
    }
    void title()
    {
        QFETCH(QString, caption);
        QFETCH(int, meter);
        QFETCH(bool, otherOpen);
        QFETCH(QString, title);
        QCOMPARE(meterWindowTitle(caption, meter, otherOpen), title);
        QVERIFY(title.startsWith(QStringLiteral("Vantrel 1.0")));
    }

    void noMeterWritesOverAnothersFiles()
    {
        QTemporaryDir dir;
        const QString first = dir.path();
        const QString second = meterDir(first, 2);
        QVERIFY(QDir().mkpath(second));
        for (const QString &file : {first + QStringLiteral("/BUFFER.SWP"), second + QStringLiteral("/DEFAULT.CFG")}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // From either meter's folder, every meter's own files are refused, present or not.
        for (const QString &from : {first, second}) {
            QVERIFY(isOwnFile(first + QStringLiteral("/BUFFER.SWP"), from));
            QVERIFY(isOwnFile(second + QStringLiteral("/DEFAULT.CFG"), from));
            QVERIFY(isOwnFile(second + QStringLiteral("/METER.lock"), from));
            QVERIFY(isOwnFile(first + QStringLiteral("/METER16/BUFFER.SWP"), from));
            // Resolves to BUFFER.RUN in the copy's folder, so a comparison of the bare text would
            // miss it.
            QVERIFY(isOwnFile(first + QStringLiteral("/METER2/../BUFFER.RUN"), from));
            QVERIFY(!isOwnFile(first + QStringLiteral("/log.txt"), from));
            QVERIFY(!isOwnFile(second + QStringLiteral("/log.txt"), from));
            // 16 is the last meter, so METER17 is an ordinary folder and what lies in it belongs
            // to no meter.
            QVERIFY(!isOwnFile(first + QStringLiteral("/METER17/BUFFER.SWP"), from));
        }
        // One folder for each possible meter, whether it exists or not, with the asking meter's
        // own in front.
        QCOMPARE(meterFamily(second).size(), kLastMeter);
        QCOMPARE(meterFamily(second).front(), second);
        QVERIFY(meterFamily(QString()).isEmpty());
    }

    void eachMeterUserAndDisplayHasItsOwnServer()
    {
        // The reference name; the checks after it change one argument at a time.
        const QString name = meterServerName(QStringLiteral("/data/vantrel/METER2"), 1000, QStringLiteral("xcb:0"));
        // Another spelling of the same folder must give the same name, or two starts of one meter
        // would not meet.
        QCOMPARE(meterServerName(QStringLiteral("/data/vantrel/./METER2/"), 1000, QStringLiteral("xcb:0")), name);
        QVERIFY(meterServerName(QStringLiteral("/data/vantrel"), 1000, QStringLiteral("xcb:0")) != name);
        QVERIFY(meterServerName(QStringLiteral("/data/vantrel/METER2"), 1001, QStringLiteral("xcb:0")) != name);
        QVERIFY(meterServerName(QStringLiteral("/data/vantrel/METER2"), 1000, QStringLiteral("xcb:1")) != name);
        // However long the folder's name, the socket's path stays within what the system takes.
        QVERIFY(meterServerName(QString(500, u'x'), 1000, QStringLiteral("xcb:0")).size() < 60);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc is included because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(MeterFoldersTest)
#include "meter_folders_test.moc"
