/*
 * Checks the small binary settings file in both directions. Its seven bytes are port, sampling
 * period in seconds, line width, line style, point style, fill and grid, in that order. Most tests
 * write bytes as the file, load them and compare with a record built from plain numbers, or save a
 * record and compare the bytes. The loader judges each byte by itself, so a bad one costs only its
 * own field. The last test puts obstacles in the way of a save and checks that what was there
 * before is still there.
 */
#include "settings/settings_record.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "file_faults.h"

using namespace vantrel;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typing error gives shorter or
// shifted bytes rather than a failure.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// WriteOnly on its own truncates, so nothing of an earlier, longer file is left when a test writes
// the same path again.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Cannot tell a missing file from an empty one; tests that care about this check for existence
// separately.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SettingsRecord record(int port, int period, int width, int line, int point, bool fill, bool grid)
{
    SettingsRecord r;
    r.port = std::int16_t(port);
    r.samplingPeriod = std::int16_t(period);
    r.lineWidth = std::int16_t(width);
    r.lineStyleIndex = std::int16_t(line);
    r.pointStyleIndex = std::int16_t(point);
    r.fillToBase = fill;
    r.gridLines = grid;
    return r;
}

// What every menu group relies on: each field holds a value its group has an item for.
bool acceptable(const SettingsRecord &r)
{
    // The accepted periods have gaps, 2 and 5 but not 3 for example, so the list is searched
    // instead of a range compared.
    const bool periodOk = std::find(kSamplingPeriodsSeconds.begin(), kSamplingPeriodsSeconds.end(), r.samplingPeriod)
                          != kSamplingPeriodsSeconds.end();
    return r.port >= 1 && r.port <= 4 && periodOk && r.lineWidth >= 0 && r.lineWidth <= 5 && r.lineStyleIndex >= 0
           && r.lineStyleIndex <= 4 && r.pointStyleIndex >= 0 && r.pointStyleIndex <= 6;
}

}  // namespace

Q_DECLARE_METATYPE(SettingsRecord)

class SettingsRecordTest : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaultsAndCreatesNothing()
    {
        QTemporaryDir dir;
        const SettingsRecord r = LOAD_SETTINGS(dir.path());
        // With no file the grid is on. An empty file is a different case: its missing grid byte
        // reads as off, as the rows of the next test show.
        QCOMPARE(r, record(1, 1, 0, 0, 0, false, true));
        QVERIFY(!QFile::exists(settingsFilePath(dir.path())));
        QCOMPARE(r.samplePeriodMs(), 1000);
    }

    void loadsFileBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<SettingsRecord>("expected");
        // Byte by byte: 03 is the port, 1E is 30 seconds, 02 the width, 02 the line style, 05 the
        // point style, 01 fill on, 00 grid off.
        QTest::newRow("all accepted") << hex("031E0202050100") << record(3, 30, 2, 2, 5, true, false);
        // Three seconds is no accepted period, so that field becomes 1, while the bytes after it
        // keep their places and are read as usual.
        QTest::newRow("period 3 falls back, rest read") << hex("02030304060001") << record(2, 1, 3, 4, 6, false, true);
        QTest::newRow("port 0") << hex("00050000000000") << record(1, 5, 0, 0, 0, false, false);
        QTest::newRow("port 5") << hex("050A0000000000") << record(1, 10, 0, 0, 0, false, false);
        // Width, line style and point style each fall back to 0, while the valid port 4 and the
        // period 3C, which is 60, are kept.
        QTest::newRow("width 9, line 5, point 7") << hex("043C0905070101") << record(4, 60, 0, 0, 0, true, true);
        QTest::newRow("fill 7 is on") << hex("01010000000701") << record(1, 1, 0, 0, 0, true, true);
        QTest::newRow("grid 0 is off") << hex("01010000000000") << record(1, 1, 0, 0, 0, false, false);
        // The characters are read as byte values: '1' is 49, '2' is 50 and '0' is 48. The first
        // five are too large or not accepted and fall back, while the last two are not zero and so
        // turn fill and grid on.
        QTest::newRow("ASCII digits are no values") << QByteArray("1210000") << record(1, 1, 0, 0, 0, true, true);
        QTest::newRow("all 0xFF") << hex("FFFFFFFFFFFFFF") << record(1, 1, 0, 0, 0, true, true);
        QTest::newRow("last accepted values") << hex("04020504060101") << record(4, 2, 5, 4, 6, true, true);
        // A short file: each missing field as if its byte were not accepted, fill and grid off.
        QTest::newRow("empty file") << QByteArray() << record(1, 1, 0, 0, 0, false, false);
        QTest::newRow("1 byte") << hex("03") << record(3, 1, 0, 0, 0, false, false);
        QTest::newRow("2 bytes") << hex("031E") << record(3, 30, 0, 0, 0, false, false);
        QTest::newRow("3 bytes") << hex("031E02") << record(3, 30, 2, 0, 0, false, false);
        QTest::newRow("4 bytes") << hex("031E0202") << record(3, 30, 2, 2, 0, false, false);
        QTest::newRow("5 bytes") << hex("031E020205") << record(3, 30, 2, 2, 5, false, false);
        // Six bytes reach as far as fill, so fill is read and only grid counts as missing.
        QTest::newRow("6 bytes") << hex("031E02020501") << record(3, 30, 2, 2, 5, true, false);
        QTest::newRow("10 bytes, the tail ignored")
            << hex("031E0202050100FFFFFF") << record(3, 30, 2, 2, 5, true, false);
    }
    void loadsFileBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(SettingsRecord, expected);
        QTemporaryDir dir;
        writeFile(settingsFilePath(dir.path()), bytes);
        QCOMPARE(LOAD_SETTINGS(dir.path()), expected);
    }

    void anyContentGivesAcceptedValues()
    {
        // Every value of every byte on its own, then random files of every length up to 16.
        for (int offset = 0; offset < SettingsRecord::kSize; ++offset) {
            // The other six bytes keep their default values, so a failure points at the one byte
            // that was changed.
            for (int value = 0; value < 256; ++value) {
                QByteArray bytes = SettingsRecord{}.toBytes();
                bytes[offset] = char(value);
                const SettingsRecord r = SettingsRecord::fromBytes(bytes);
                QVERIFY2(acceptable(r), qPrintable(bytes.toHex(' ')));
                // Whatever was corrected on reading must stay as it is when written and read once
                // more.
                QCOMPARE(SettingsRecord::fromBytes(r.toBytes()), r);
            }
        }
        QTemporaryDir dir;
        QRandomGenerator random(340);
        // Lengths 0 to 16 cover files shorter than a record, exactly seven bytes and longer. With
        // 50 rounds each, that is 850 files.
        for (int length = 0; length <= 16; ++length) {
            for (int round = 0; round < 50; ++round) {
                QByteArray bytes(length, '\0');
                for (char &b : bytes)
                    b = char(random.bounded(256));
                writeFile(settingsFilePath(dir.path()), bytes);
                QVERIFY2(acceptable(LOAD_SETTINGS(dir.path())), qPrintable(bytes.toHex(' ')));
            }
        }
    }

    void unreadableFileGivesDefaults()
    {
        QTemporaryDir dir;
        // A folder at the name exists but cannot be read as a file, which must give the same
        // result as no file.
        QVERIFY(QDir(dir.path()).mkdir(QLatin1StringView(kSettingsFileName)));
        QCOMPARE(LOAD_SETTINGS(dir.path()), SettingsRecord{});
    }

    void saveThenLoadRestoresTheChoices()
    {
        QTemporaryDir dir;
        PlotAppearance a;
        a.LINE_WIDTH = 2;
        a.LINE_STYLE_INDEX = 2;   // Dash
        a.POINT_STYLE_INDEX = 5;  // Asterisk
        a.FILL_TO_BASE = true;
        a.GRID_LINES = false;
        // The state holds the period in milliseconds and the file holds seconds: 30000 becomes 30,
        // the byte 1E, and samplePeriodMs turns it back into 30000.
        const SettingsRecord saved = SettingsRecord::fromState(3, 30000, a);
        QVERIFY(SAVE_SETTINGS(dir.path(), saved).ok);
        QCOMPARE(readFile(settingsFilePath(dir.path())), hex("031E0202050100"));

        const SettingsRecord loaded = LOAD_SETTINGS(dir.path());
        QCOMPARE(loaded, saved);
        QCOMPARE(loaded.samplePeriodMs(), 30000);
        const PlotAppearance back = loaded.appearance();
        QCOMPARE(back.LINE_WIDTH, a.LINE_WIDTH);
        QCOMPARE(back.LINE_STYLE_INDEX, a.LINE_STYLE_INDEX);
        QCOMPARE(back.POINT_STYLE_INDEX, a.POINT_STYLE_INDEX);
        QCOMPARE(lineStyleOf(back.LINE_STYLE_INDEX), LineStyle::Dash);
        QCOMPARE(pointStyleOf(back.POINT_STYLE_INDEX), PointStyle::Asterisk);
        QCOMPARE(back.FILL_TO_BASE, true);
        QCOMPARE(back.GRID_LINES, false);
    }

    void defaultsAreSavedAsTheDefaultSet()
    {
        QTemporaryDir dir;
        // Nothing is on disk at first, so the load gives the defaults, and the save must write
        // them out in full rather than leave the file absent.
        QVERIFY(SAVE_SETTINGS(dir.path(), LOAD_SETTINGS(dir.path())).ok);
        QCOMPARE(readFile(settingsFilePath(dir.path())), hex("01010000000001"));
    }

    void fillByteIsSavedBackAsOne()
    {
        QTemporaryDir dir;
        // Fill and grid become booleans on loading, so the value 07 is not kept: both bytes go
        // back as 01.
        writeFile(settingsFilePath(dir.path()), hex("01010000000707"));
        QVERIFY(SAVE_SETTINGS(dir.path(), LOAD_SETTINGS(dir.path())).ok);
        QCOMPARE(readFile(settingsFilePath(dir.path())), hex("01010000000101"));
    }

    void saveKeepsTheBytesOfALongerFile()
    {
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        // Three bytes follow the record. The save replaces the first seven and must carry AABBCC
        // over, though the loader ignores them.
        writeFile(path, hex("01010000000001AABBCC"));
        QVERIFY(SAVE_SETTINGS(dir.path(), record(4, 60, 5, 4, 6, true, false)).ok);
        QCOMPARE(readFile(path), hex("043C0504060100AABBCC"));
    }

    void stateOutsideTheMenusIsNotWrittenAsIs()
    {
        // A period of 3 s has no menu item; what is written must load as a choice the menus can show.
        PlotAppearance a;
        a.LINE_WIDTH = 9;
        // Port 7, period 3 s and width 9 are each outside the menus, so each takes its default and
        // the bytes come out as the default set.
        const SettingsRecord r = SettingsRecord::fromState(7, 3000, a);
        QVERIFY(acceptable(r));
        QCOMPARE(r.toBytes(), hex("01010000000001"));
    }

    // Whatever stops the save, DEFAULT.CFG stays exactly as it was (or absent), and no temporary is left.
    void failedSaveLeavesTheFileAsItWas_data()
    {
        // Names the obstacle that the test body sets up. A new name needs its own branch there, or
        // the save meets nothing in its way and the row fails.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("before");  // the file's bytes; empty for no file
        QTest::newRow("folder in its place") << "folder" << QByteArray();
        QTest::newRow("FIFO in its place") << "fifo" << QByteArray();
        QTest::newRow("program folder is a file") << "parent file" << QByteArray();
        QTest::newRow("program folder removed") << "removed" << QByteArray();
        QTest::newRow("size limit, no file") << "fsize" << QByteArray();
        QTest::newRow("size limit, a longer file") << "fsize" << hex("02020202020202AABBCC");
        QTest::newRow("full disk, no file") << "full" << QByteArray();
        QTest::newRow("full disk, a file") << "full" << hex("02020202020202");
    }
    void failedSaveLeavesTheFileAsItWas()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        FullFilesystem disk;
        QString programDir = dir.path();
        // The folder has to be switched before the path is formed, so that the file and its
        // earlier bytes land on the small disk.
        if (how == "full") {
            SKIP_UNLESS_MOUNTED(disk);
            programDir = disk.path();
        }
        const QString path = settingsFilePath(programDir);
        // The earlier bytes are written before the obstacle is set up; once the disk is filled
        // there would be no room for them.
        if (!before.isEmpty())
            writeFile(path, before);
        if (how == "folder")
            QVERIFY(QDir(programDir).mkdir(QLatin1StringView(kSettingsFileName)));
        else if (how == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (how == "parent file")
            writeFile(programDir = dir.filePath("vantrel"), "not a folder");
        else if (how == "removed")
            QVERIFY(QDir(programDir = dir.filePath("gone")).removeRecursively());
        else if (how == "full")
            QVERIFY(disk.fill());
        // Taken with the obstacle in place and right before the save, so a later difference comes
        // from the save. Hidden and System make the list include dot files and FIFOs, which a
        // plain listing leaves out.
        const QStringList files = QDir(programDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

        Outcome saved;
        {
            // Five bytes are fewer than the seven of a record, so the write cannot finish. The
            // inner braces end the limit before the checks run, as such a limit holds for the
            // whole process; the other rows run without one.
            FileSizeLimit limit(how == "fsize" ? 5 : RLIM_INFINITY);
            saved = SAVE_SETTINGS(programDir, SettingsRecord{});
        }
        QVERIFY(!saved.ok);
        QVERIFY(!saved.message.isEmpty());  // the reason is kept, though the exit does not show it
        QCOMPARE(QDir(programDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), files);
        // With earlier bytes the content must match. Without them, what stood at the path must
        // still be of the same kind: a folder, something that exists but is no regular file, or
        // nothing.
        if (!before.isEmpty())
            QCOMPARE(readFile(path), before);
        else if (how == "folder")
            QVERIFY(QFileInfo(path).isDir());
        else if (how == "fifo")
            QVERIFY(QFileInfo(path).isFile() == false && QFileInfo::exists(path));
        else
            QVERIFY(!QFileInfo::exists(path));
        // A pipe of that name is refused at once by the loader too, never waited on.
        QCOMPARE(LOAD_SETTINGS(programDir), before.isEmpty() ? SettingsRecord{} : SettingsRecord::fromBytes(before));
    }
};

QTEST_GUILESS_MAIN(SettingsRecordTest)
#include "settings_record_test.moc"
