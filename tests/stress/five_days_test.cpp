// Five days of logging at one sample a second, through the real window, buffer file and graph.
#include "panel.h"
#include "process_figures.h"
#include "window_driver.h"

#include "datalog/sample_buffer.h"
#include "datalog/widgets/memory_bar.h"
#include "graph/widgets/graph_widget.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

using namespace vantrel;

namespace {
#ifdef VANTREL_SANITIZE
// Under the sanitizers every sample costs some ten times as much: a run of 12 blocks still crosses
// the block writes, the full buffer and the export, on a buffer made smaller to match.
constexpr qint64 kSamples = 12000;
#else
constexpr qint64 kSamples = kBufferSamples;
#endif
constexpr qint64 kMiB = 1024 * 1024;
}  // namespace

class FiveDaysTest : public QObject {
    Q_OBJECT
private slots:
    void fullBufferEndToEnd()
    {
        WindowRig rig;
        rig.clock.set(23 * 3600);  // the run crosses midnight five times
        MainWindow &w = *rig.window;
        auto *graph = panel<GraphWidget>(w, "GRAPH_CWGraph");
        auto *logText = panel<QPlainTextEdit>(w, "DATA_LOG_TXT");
        auto *memoryBar = panel<MemoryBar>(w, "MEMORY_BAR");
        w.show();
        SampleBuffer &buffer = w.sampleBufferForTest();
        const qint64 startBlock = (kBufferSamples - kSamples) / kBlockRecords;
        ExpectedLog log;
        log.reserve(std::size_t(kSamples));

        QElapsedTimer wall;
        wall.start();
        w.START_ACQUISITION();
        QVERIFY(w.runState().RUNNING);
        // A shortened run starts as if the first blocks were already logged, so it fills up at the same place.
        buffer.BLOCK_COUNT = std::int16_t(startBlock);

        logSamples(rig, log, 1000);
        const qint64 residentAfterFirstBlock = residentBytes();
        logSamples(rig, log, kSamples - 1000);
        const qint64 residentAtEnd = residentBytes();
        qInfo("%lld samples in %.1f s, peak resident size %.1f MiB, resident growth after the first 1000 samples %.1f "
              "MiB",
              kSamples, wall.elapsed() / 1000.0, double(peakResidentBytes()) / kMiB,
              double(residentAtEnd - residentAfterFirstBlock) / kMiB);
#ifndef VANTREL_SANITIZE
        // The sanitizer holds freed memory back in its quarantine, so there the resident size says nothing.
        QVERIFY2(residentAtEnd - residentAfterFirstBlock < 40 * kMiB,
                 qPrintable(QStringLiteral("grew by %1 bytes").arg(residentAtEnd - residentAfterFirstBlock)));
#endif

        // The last sample filled the buffer and ended the run, once.
        QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Buffer Full! Please reset buffer before continue.")});
        QCOMPARE(rig.dialogs.messages.first().title, QStringLiteral("Vantrel"));
        QCOMPARE(rig.dialogs.messages.first().icon, MessageIcon::None);
        QVERIFY(buffer.BUFFER_FULL);
        QCOMPARE(buffer.BLOCK_COUNT, std::int16_t(kBufferBlocks));
        QCOMPARE(buffer.BLOCK_POS, std::int16_t(1));
        QVERIFY(!w.runState().RUNNING);
        QVERIFY(!rig.link.isOpen());
        QVERIFY(!w.sampleTimer().isActive());
        QVERIFY(rig.widget<QMenu>("COM")->isEnabled());
        QCOMPARE(memoryBar->toolTip(), QStringLiteral("0 Min"));
        QCOMPARE(memoryBar->value(), 0.0);

        // Every record in the file, every point on the graph, every line of the export.
        const QByteArray file = fileBytes(buffer.filePath);
        QCOMPARE(file.size(), qsizetype(kBufferSamples * 8));
        const QByteArray logged = file.mid(qsizetype(startBlock * kBlockBytes));
        const QByteArray expected = expectedFile(log, 0, log.size());
        for (qsizetype i = 0; i < expected.size(); i += 8)
            if (logged.mid(i, 8) != expected.mid(i, 8))
                QFAIL(qPrintable(QStringLiteral("record %1 differs").arg(i / 8)));

        QCOMPARE(graph->pointCount(), int(kSamples));
        for (int i = 0; i < int(kSamples); ++i)
            if (graph->pointValue(i) != log[std::size_t(i)].value())
                QFAIL(qPrintable(QStringLiteral("graph point %1 is %2").arg(i).arg(graph->pointValue(i))));

        if (startBlock == 0) {
            const QString target = rig.dir.filePath(QStringLiteral("five days.txt"));
            saveAs(rig, target);
            QCOMPARE(w.windowTitle(), QStringLiteral("Vantrel 1.0 - ") + target);
            const QList<QByteArray> lines = fileBytes(target).split('\n');
            QCOMPARE(lines.size(), qsizetype(kSamples) + 1);
            for (std::size_t i = 0; i < log.size(); ++i)
                if (lines[qsizetype(i)] + '\n' != log[i].exportLine())
                    QFAIL(qPrintable(
                        QStringLiteral("export line %1: %2").arg(i).arg(QString::fromLatin1(lines[qsizetype(i)]))));
        }

        // A full buffer refuses to start, with the same message.
        w.START_ACQUISITION();
        QVERIFY(!w.runState().RUNNING);
        QCOMPARE(rig.dialogs.texts().size(), 2);
        QCOMPARE(rig.dialogs.texts().last(), QStringLiteral("Buffer Full! Please reset buffer before continue."));

        // Clear empties everything; the next run logs again from the start.
        rig.dialogs.answers = {MessageAnswer::Yes};
        w.CLEAR_MEMORY();
        QCOMPARE(buffer.samplesLogged(), qint64(0));
        QVERIFY(!buffer.BUFFER_FULL);
        QVERIFY(logText->toPlainText().isEmpty());
        QCOMPARE(graph->pointCount(), 0);
        QCOMPARE(memoryBar->toolTip(), QStringLiteral("5 Days 0 Hr 0 Min"));
        QVERIFY(!rig.button("CMD_PAGEUP")->isEnabled());
        QVERIFY(!rig.button("CMD_PAGEDOWN")->isEnabled());
        w.START_ACQUISITION();
        QVERIFY(w.runState().RUNNING);
        ExpectedLog after;
        logOneSample(rig, after);
        QCOMPARE(buffer.samplesLogged(), qint64(1));
        QCOMPARE(logText->toPlainText(), after.front().liveLine() + QLatin1Char('\n'));
        QCOMPARE(graph->pointCount(), 1);
    }
};

QTEST_MAIN(FiveDaysTest)
#include "five_days_test.moc"
