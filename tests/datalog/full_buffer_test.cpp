// A whole buffer, 432,000 samples at 1 s, stamped by the schedule on a fake clock from midnight on and
// logged through STORE_SAMPLE, then paged and exported as text and as CSV, every line of both the
// same bytes as the line made field by field from the record's texts.
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "buffer_fixture.h"
#include "datalog/csv_export.h"
#include "datalog/page_reader.h"
#include "datalog/sample_schedule.h"
#include "datalog/sample_text.h"
#include "datalog/text_export.h"
#include "line_text.h"
#include "meter/reading.h"

using namespace vantrel;

class FullBufferTest : public QObject {
    Q_OBJECT
private slots:
    void fullRun()
    {
        LoggedBuffer log;
        SampleBuffer &buffer = log.buffer;
        FakeClock clock;
        SamplingState sampling;
        SampleSchedule schedule(sampling, clock);
        schedule.start();
        for (qint64 n = 0; n < kBufferSamples; ++n) {
            // Five midnights go by; every tick lands 50 ms into its second, so every stamp is its own.
            clock.set(double(n % 86400) + 0.05);
            bool newReading = true;
            const TickOutcome tick = schedule.tick(newReading, buffer.BUFFER_FULL);
            if (!tick.logSample)
                QFAIL(qPrintable(QStringLiteral("sample %1 not logged").arg(n)));
            // The record takes its time from the stamp; recordForSample(n) expects n seconds after
            // midnight, so the file check below checks every stamp too.
            SampleRecord record = recordForSample(n);
            const SampleRecord stamped = makeSampleRecord(tick.stamp.seconds, Reading());
            std::copy_n(stamped.bytes.begin(), 3, record.bytes.begin());
            if (n % 86400 == 0)
                buffer.dates.note(n, QDate(2026, 12, 18).addDays(n / 86400));
            const StoreResult r = STORE_SAMPLE(buffer, record);
            QVERIFY(r.stored && !r.blockWriteFailed);
            if (r.bufferFull != (n == kBufferSamples - 1))
                QFAIL(qPrintable(QStringLiteral("buffer full reported at sample %1").arg(n)));
        }
        QVERIFY(buffer.BUFFER_FULL);
        QCOMPARE(buffer.BLOCK_COUNT, kBufferBlocks);
        QCOMPARE(buffer.BLOCK_POS, 1);
        const QByteArray file = fileBytes(buffer.filePath);
        QCOMPARE(file.size(), qsizetype(3456000));
        QVERIFY(file == recordBytes(0, kBufferSamples));

        const LogPage last = readPage(buffer, kBufferBlocks - 1);
        QVERIFY(last.complete);
        QCOMPARE(last.text.count(QStringLiteral("\r\n")), kBlockRecords);
        QVERIFY(last.text.endsWith(pageLineText(recordForSample(kBufferSamples - 1)) + QStringLiteral("\r\n")));
        QCOMPARE(readPage(buffer, kBufferBlocks).records, 0);  // the live page right after the last block

        const QString target = log.path("log.txt");
        QVERIFY(WRITE_TEXT_LOG(buffer, target, log.dir.path()).ok);
        const QList<QByteArray> lines = fileBytes(target).split('\n');
        QCOMPARE(lines.size(), qsizetype(kBufferSamples) + 1);  // the last line end leaves an empty tail
        QVERIFY(lines.last().isEmpty());
        for (qint64 n : {qint64(0), qint64(999), qint64(1000), qint64(215321), kBufferSamples - 1})
            QCOMPARE(QString::fromLatin1(lines[n]), exportLineText(recordForSample(n)) + QLatin1Char('\r'));
        QByteArray text;
        for (qint64 n = 0; n < kBufferSamples; ++n) {
            const SampleRecord r = recordForSample(n);
            text += (RECORD_TIME_TEXT(r) + QStringLiteral("        ") + RECORD_VALUE_TEXT(r) + RECORD_UNIT_TEXT(r)
                     + QStringLiteral("\r\n"))
                        .toLatin1();
        }
        QVERIFY(fileBytes(target) == text);

        const QString csvTarget = log.path("log.csv");
        QVERIFY(exportCsvLog(buffer, csvTarget, log.dir.path()).ok);
        QByteArray csv = csvHeaderLine();
        for (qint64 n = 0; n < kBufferSamples; ++n)
            csv += csvFieldsLine(recordForSample(n), QDate(2026, 12, 18).addDays(n / 86400));
        const QByteArray written = fileBytes(csvTarget);
        QCOMPARE(written.size(), csv.size());
        QVERIFY(written == csv);
    }
};

QTEST_GUILESS_MAIN(FullBufferTest)
#include "full_buffer_test.moc"
