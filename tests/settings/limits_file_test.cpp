// LIMITS.CFG: a round trip that keeps every argument as it was, and files of every length, random
// bytes and a FIFO at its name giving limits the dialog would accept (or none), at once.
#include "platform/program_files.h"
#include "settings/limits_file.h"
#include "settings/settings_record.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace vantrel;

namespace {

// Two functions get limits, one with both bounds and a command, the other with a low bound alone,
// so absent bounds make the round trip too.
AlarmLimits sampleLimits()
{
    AlarmLimits limits;
    FunctionLimits volts = makeFunctionLimits("5.25", "4.75", "10m").value;
    volts.stopRun = true;
    // Each argument is one a careless writer would change: a space inside, a tab and a line end,
    // which also part fields and lines in the file, a percent sign, shell quoting that must stay
    // plain text, a character outside ASCII, and an empty argument in last place, where a reader
    // that drops trailing empty fields would lose it.
    volts.command = {QStringLiteral("/usr/bin/notify me"),    QStringLiteral("a\tb\nc"), QStringLiteral("100%"),
                     QStringLiteral("\"$(rm -rf ~)\"; echo"), QStringLiteral("°C"),      QString()};
    limits.functions[indexOf(FuncIndex::DcVolts)] = volts;
    limits.functions[indexOf(FuncIndex::Temperature)] = makeFunctionLimits("", "-5", "").value;
    return limits;
}

// Every function's limits are either none or ones the dialog would have accepted.
bool acceptable(const AlarmLimits &limits)
{
    for (const FunctionLimits &f : limits.functions) {
        // Feeds the texts back through the function that builds limits from text, so the rule for
        // what is acceptable is not written out twice. A missing bound goes in as a null string
        // and must come out missing again.
        const auto again =
            makeFunctionLimits(f.high ? f.high->text : QString(), f.low ? f.low->text : QString(), f.hysteresis.text);
        if (!again.ok || again.value.high != f.high || again.value.low != f.low)
            return false;
    }
    return true;
}

// A failed check returns from this helper only, not from the test that called it; the test is
// still marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

class LimitsFileTest : public QObject {
    Q_OBJECT
private slots:
    void savedLimitsComeBackAsTheyWere()
    {
        QTemporaryDir dir;
        const QByteArray settings("\x02\x05\x01\x02\x03\x01\x00extra", 12);
        // Settings are in place before the limits are saved and are compared whole afterwards, so
        // a save that touched them would show.
        writeFile(settingsFilePath(dir.path()), settings);
        QVERIFY(saveLimits(dir.path(), sampleLimits()).ok);
        QCOMPARE(loadLimits(dir.path()), sampleLimits());
        QFile cfg(settingsFilePath(dir.path()));
        QVERIFY(cfg.open(QIODevice::ReadOnly));
        QCOMPARE(cfg.readAll(), settings);
        QVERIFY(isOwnFile(limitsFilePath(dir.path()), dir.path()));
    }

    void noFileIsNoLimits()
    {
        QTemporaryDir dir;
        QCOMPARE(loadLimits(dir.path()), AlarmLimits{});
        QVERIFY(!QFileInfo::exists(limitsFilePath(dir.path())));
    }

    void everyLengthAndRandomBytesGiveAcceptedLimits()
    {
        const QByteArray whole = limitsToBytes(sampleLimits());
        // Both ends count: length 0 is the empty file and the last length the whole one.
        for (qsizetype length = 0; length <= whole.size(); ++length)
            QVERIFY2(acceptable(limitsFromBytes(whole.left(length))), qPrintable(QString::number(length)));
        // The fixed seed gives the same 2000 inputs on each run, so a failure can be repeated.
        QRandomGenerator random(24);
        for (int i = 0; i < 2000; ++i) {
            QByteArray bytes(random.bounded(200), '\0');
            for (char &b : bytes)  // tabs and line ends often, so that fields and lines come about
                b = random.bounded(4) == 0 ? "\t\n0123"[random.bounded(6)] : char(random.bounded(256));
            QVERIFY(acceptable(limitsFromBytes(bytes)));
        }
    }

    void aFileTooLongIsNoLimits()
    {
        QTemporaryDir dir;
        QByteArray bytes = limitsToBytes(sampleLimits());
        // The padding alone reaches the maximum, so the total is over it whatever the sample's
        // length. The front is still valid, so a loader that read only up to the maximum would
        // return the sample and fail here.
        bytes += QByteArray(kLimitsFileMaxBytes, '\n');
        writeFile(limitsFilePath(dir.path()), bytes);
        QCOMPARE(loadLimits(dir.path()), AlarmLimits{});
    }

    void aFifoOrAFolderAtItsNameIsNoLimitsAndNoWait()
    {
        QTemporaryDir dir;
        const QString path = limitsFilePath(dir.path());
        // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
        // a loader that simply opened the name would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        QCOMPARE(loadLimits(dir.path()), AlarmLimits{});
        const Outcome saved = saveLimits(dir.path(), sampleLimits());
        QVERIFY(!saved.ok);
        QVERIFY2(saved.message.contains(QStringLiteral("FIFO")), qPrintable(saved.message));
        // The name has to be free before the folder can take it.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(dir.path()).mkdir(QLatin1StringView(kLimitsFileName)));
        QCOMPARE(loadLimits(dir.path()), AlarmLimits{});
    }
};

QTEST_GUILESS_MAIN(LimitsFileTest)
#include "limits_file_test.moc"
