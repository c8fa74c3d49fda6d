// OPTIONS.CFG: the choice comes back as it was saved, DEFAULT.CFG untouched beside it; a file of
// another copy's lines, a damaged one or something that is no file at the name gives what it can and
// the defaults for the rest.
#include "platform/program_files.h"
#include "settings/options_file.h"
#include "settings/settings_record.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace vantrel;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives empty bytes for a file that cannot be opened as well as for an empty one. The callers
// expect some content, so a missing file fails their comparison.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class OptionsFileTest : public QObject {
    Q_OBJECT
private slots:
    void savedChoiceComesBack_data()
    {
        QTest::addColumn<bool>("timeOfDay");
        QTest::newRow("time of day") << true;
        // This choice is also the default, so loading alone could not tell a saved file from an
        // ignored one; the check of the exact file text can.
        QTest::newRow("sample numbers") << false;
    }
    void savedChoiceComesBack()
    {
        QFETCH(bool, timeOfDay);
        QTemporaryDir dir;
        // The length is given because the last byte is zero, where a plain C string would end.
        const QByteArray settings("\x02\x05\x01\x02\x03\x01\x00", 7);
        writeFile(settingsFilePath(dir.path()), settings);
        QVERIFY(saveOptions(dir.path(), ProgramOptions{timeOfDay}).ok);
        QCOMPARE(loadOptions(dir.path()).timeOfDayAxis, timeOfDay);
        QCOMPARE(fileBytes(settingsFilePath(dir.path())), settings);
        QCOMPARE(fileBytes(optionsFilePath(dir.path())), timeOfDay ? QByteArray("xAxis=time\n") : "xAxis=samples\n");
    }

    void linesAreReadForWhatTheySay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("timeOfDay");
        // Covers unknown keys before and after, CRLF line ends, spaces around key and value, and a
        // last line without a line end.
        QTest::newRow("another copy's options around it") << QByteArray("zoom=9\r\n xAxis = time \r\nlarge=1") << true;
        QTest::newRow("the last line wins") << QByteArray("xAxis=time\nxAxis=samples\n") << false;
        QTest::newRow("an unknown value") << QByteArray("xAxis=hours\n") << false;
        QTest::newRow("no equals sign") << QByteArray("xAxis time\n") << false;
        // Nine bytes starting with a zero, hence the explicit length. There is an equals sign, but
        // no known key in front of it.
        QTest::newRow("binary") << QByteArray("\x00\xff=\x01xAxis", 9) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void linesAreReadForWhatTheySay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, timeOfDay);
        QCOMPARE(optionsFromBytes(bytes).timeOfDayAxis, timeOfDay);
    }

    void whatIsNoOptionsFileGivesTheDefaults()
    {
        QTemporaryDir dir;
        QCOMPARE(loadOptions(dir.path()), ProgramOptions{});
        QVERIFY(QDir(dir.path()).mkdir(QLatin1StringView(kOptionsFileName)));
        QCOMPARE(loadOptions(dir.path()), ProgramOptions{});
        // A folder at the name must make the save fail and must survive it, or the rmdir below
        // would fail. Only the start of the message is fixed; the reason after it may vary.
        const Outcome refused = saveOptions(dir.path(), ProgramOptions{true});
        QVERIFY(!refused.ok);
        QVERIFY2(refused.message.startsWith(QStringLiteral("The options could not be saved in ")),
                 qPrintable(refused.message));
        QVERIFY(QDir(dir.path()).rmdir(QLatin1StringView(kOptionsFileName)));

        const QString fifo = optionsFilePath(dir.path());
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(loadOptions(dir.path()), ProgramOptions{});  // at once, never waiting for a writer
        // Has to go before the next write, as opening a FIFO for writing would wait for a reader.
        QFile::remove(fifo);

        // The valid line takes 11 bytes and the padding the full maximum, so the file is 11 bytes
        // over. Reading just the first part would give time of day instead of the defaults.
        writeFile(fifo, "xAxis=time\n" + QByteArray(kOptionsFileMaxBytes, '\n'));
        QCOMPARE(loadOptions(dir.path()), ProgramOptions{});
    }
};

QTEST_GUILESS_MAIN(OptionsFileTest)
#include "options_file_test.moc"
