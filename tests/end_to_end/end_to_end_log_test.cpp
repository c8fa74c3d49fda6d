// A run at 1 s against the meter simulator, through the real port, the real clock and the real window:
// the samples land in the live page, complete a block in BUFFER.SWP, page back and export, each one
// stamped one second after the last.
#include "meter_sim.h"
#include "panel.h"
#include "scripted_dialogs.h"

#include "datalog/sample_buffer.h"
#include "datalog/sample_record.h"
#include "meter/reading.h"
#include "ui/main_window.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QToolButton>

using namespace vantrel;

namespace {

constexpr char kScenario[] = "func DCV\nprefix m\nshow -385.2 for 120s\n";
constexpr int kEarlier = 996;  // samples already in the buffer before the run: block 0 completes during it

QStringList lines(const QString &text, QChar end = QLatin1Char('\n'))
{
    return text.split(end, Qt::SkipEmptyParts);
}

// Seconds of day of a line's leading clock text ("9:05:03 AM" or "09:05:03 AM").
int stampOf(const QString &line)
{
    const QTime t = QTime::fromString(line.section(QLatin1Char(' '), 0, 1), QStringLiteral("h:mm:ss AP"));
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
}

// Each stamp one second after the one before it (across midnight too).
bool consecutive(const QList<int> &stamps)
{
    for (int i = 1; i < stamps.size(); ++i)
        if (stamps[i - 1] < 0 || (stamps[i] - stamps[i - 1] + 86400) % 86400 != 1)
            return false;
    return true;
}

QList<int> stampsOf(const QStringList &lines)
{
    QList<int> out;
    for (const QString &l : lines)
        out << stampOf(l);
    return out;
}

}  // namespace

class EndToEndLogTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MeterSim sim_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(sim_.start(dir_.path(), kScenario));
    }

    void runLogsPagesAndExports()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dir_.path(), nullptr, &dialogs, nullptr);
        auto *logText = panel<QPlainTextEdit>(window, "DATA_LOG_TXT");
        SampleBuffer &buffer = window.sampleBufferForTest();
        Reading earlier;
        earlier.FUNC_INDEX = FuncIndex::DcVolts;
        earlier.POSITIVE = true;
        earlier.COUNT_VALUE = 42;
        for (int i = 0; i < kEarlier; ++i)
            STORE_SAMPLE(buffer, makeSampleRecord(8 * 3600 + i, earlier));

        window.START_ACQUISITION();
        QVERIFY2(window.runState().RUNNING, qPrintable(dialogs.texts().join(QLatin1Char('\n'))));
        QTRY_VERIFY_WITH_TIMEOUT(window.sampleBuffer().samplesLogged() >= kBlockRecords + 3, 20000);
        window.STOP_ACQUISITION();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('\n'))));
        const qint64 logged = window.sampleBuffer().samplesLogged();
        const int livePage = int(logged - kBlockRecords);
        QCOMPARE(window.sampleBuffer().BLOCK_COUNT, std::int16_t(1));
        // Every record reaches the file as it is logged.
        QCOMPARE(QFileInfo(dir_.filePath(QStringLiteral("BUFFER.SWP"))).size(), logged * kRecordBytes);

        // The live page: the samples of block 1 as the LCD showed them.
        const QStringList live = lines(logText->toPlainText());
        QCOMPARE(live.size(), livePage);
        for (const QString &l : live)
            QVERIFY2(l.endsWith(QStringLiteral("M    -385.2 mV")), qPrintable(l));
        QVERIFY(window.button(QStringLiteral("CMD_PAGEUP"))->isEnabled());

        // Block 0 read back from the file: the earlier samples, then the first of this run.
        window.button(QStringLiteral("CMD_PAGEUP"))->click();
        const QStringList block0 = lines(logText->toPlainText());
        QCOMPARE(block0.size(), kBlockRecords);
        QCOMPARE(block0.first(), QStringLiteral("08:00:00 AM    42 V"));
        const QStringList runInBlock0 = block0.mid(kEarlier);
        for (const QString &l : runInBlock0)
            QVERIFY2(l.endsWith(QStringLiteral("M    -385.2 mV")), qPrintable(l));

        // The live page read back as page lines carries the same stamps as the live lines.
        window.button(QStringLiteral("CMD_PAGEDOWN"))->click();
        const QStringList livePaged = lines(logText->toPlainText());
        QCOMPARE(stampsOf(livePaged), stampsOf(live));
        QVERIFY(!window.button(QStringLiteral("CMD_PAGEDOWN"))->isEnabled());

        const QList<int> run = stampsOf(runInBlock0) + stampsOf(live);
        QVERIFY2(consecutive(run),
                 qPrintable(block0.mid(kEarlier).join(QLatin1Char('|')) + live.join(QLatin1Char('|'))));

        // The export: every sample, oldest first, the run's lines with the same stamps.
        const QString saved = dir_.filePath(QStringLiteral("run.txt"));
        dialogs.saveNames = {saved};
        window.SAVE_LOG();
        QCOMPARE(window.windowTitle(), QStringLiteral("Vantrel 1.0 - ") + saved);
        QFile text(saved);
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QStringList exported = lines(QString::fromLatin1(text.readAll()), QLatin1Char('\n'));
        QCOMPARE(exported.size(), qsizetype(logged));
        QCOMPARE(exported.first(), QStringLiteral("08:00:00 AM        42V\r"));
        const QStringList runExported = exported.mid(kEarlier);
        for (const QString &l : runExported)
            QVERIFY2(l.endsWith(QStringLiteral("M        -385.2mV\r")), qPrintable(l));
        QCOMPARE(stampsOf(runExported), run);
    }
};

QTEST_MAIN(EndToEndLogTest)
#include "end_to_end_log_test.moc"
