// The data log window's state: the live page, paging back and forth, and what a short file shows.
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "buffer_fixture.h"
#include "datalog/data_log_view.h"
#include "datalog/page_reader.h"
#include "datalog/sample_text.h"
#include "datalog/text_export.h"
#include "line_text.h"

using namespace vantrel;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString liveText(qint64 n)
{
    return QStringLiteral("live %1").arg(n);
}

// One sample as LOG_SAMPLE does it: the live page first, then the buffer.
LogWindowUpdate logOne(DataLogView &view, SampleBuffer &buffer, qint64 n)
{
    const LogWindowUpdate u = appendLiveLine(view, buffer, liveText(n));
    STORE_SAMPLE(buffer, recordForSample(n));
    return u;
}

// A buffer and its log window, samples logged as LOG_SAMPLE does.
struct ViewedLog : LoggedBuffer {
    DataLogView view;
    explicit ViewedLog(qint64 samples)
    {
        for (qint64 n = 0; n < samples; ++n)
            logOne(view, buffer, n);
    }
};

QString pageOf(qint64 from, qint64 to)
{
    QString text;
    for (qint64 n = from; n < to; ++n)
        text += pageLineText(recordForSample(n)) + kCrLf;
    return text;
}

}  // namespace

class DataLogViewTest : public QObject {
    Q_OBJECT
private slots:
    void livePageAcrossABlock()
    {
        ViewedLog log(0);
        LogWindowUpdate u = logOne(log.view, log.buffer, 0);
        QVERIFY(u.clearWindow);
        QCOMPARE(u.appendText, liveText(0) + kCrLf);
        QVERIFY(!u.CMD_PAGEUP_enabled && !u.CMD_PAGEDOWN_enabled);

        u = logOne(log.view, log.buffer, 1);
        QVERIFY(!u.clearWindow);  // appended, not the whole page again
        QCOMPARE(u.appendText, liveText(1) + kCrLf);

        for (qint64 n = 2; n < 999; ++n)
            QVERIFY(!logOne(log.view, log.buffer, n).CMD_PAGEUP_enabled);
        u = logOne(log.view, log.buffer, 999);  // completes block 0
        QVERIFY(!u.clearWindow && !u.CMD_PAGEUP_enabled);
        QCOMPARE(log.view.LOG_TEXT.count(kCrLf), 1000);
        QCOMPARE(log.view.VIEW_BLOCK, log.buffer.BLOCK_COUNT - 1);

        u = logOne(log.view, log.buffer, 1000);
        QVERIFY(u.clearWindow && u.CMD_PAGEUP_enabled && !u.CMD_PAGEDOWN_enabled);
        QCOMPARE(u.appendText, liveText(1000) + kCrLf);
        QCOMPARE(log.view.LOG_TEXT, liveText(1000) + kCrLf);
        QCOMPARE(log.view.VIEW_BLOCK, 1);
    }

    void pagingThroughThreeBlocks()
    {
        ViewedLog log(3005);
        LogWindowUpdate u = PAGE_DOWN(log.view, log.buffer);  // already on the live page
        QVERIFY(!u.clearWindow && u.appendText.isEmpty());
        QVERIFY(u.CMD_PAGEUP_enabled && !u.CMD_PAGEDOWN_enabled);

        u = PAGE_UP(log.view, log.buffer);
        QCOMPARE(log.view.VIEW_BLOCK, 2);
        QVERIFY(u.clearWindow && u.pageComplete && u.CMD_PAGEUP_enabled && u.CMD_PAGEDOWN_enabled);
        QCOMPARE(u.appendText, pageOf(2000, 3000));

        PAGE_UP(log.view, log.buffer);
        u = PAGE_UP(log.view, log.buffer);
        QCOMPARE(log.view.VIEW_BLOCK, 0);
        QCOMPARE(u.appendText, pageOf(0, 1000));
        QVERIFY(!u.CMD_PAGEUP_enabled && u.CMD_PAGEDOWN_enabled);
        u = PAGE_UP(log.view, log.buffer);  // on page 0: only the buttons
        QVERIFY(!u.clearWindow && u.appendText.isEmpty() && !u.CMD_PAGEUP_enabled && u.CMD_PAGEDOWN_enabled);

        PAGE_DOWN(log.view, log.buffer);
        PAGE_DOWN(log.view, log.buffer);
        u = PAGE_DOWN(log.view, log.buffer);  // the current block, read back as page lines
        QCOMPARE(log.view.VIEW_BLOCK, 3);
        QCOMPARE(u.appendText, pageOf(3000, 3005));
        QVERIFY(u.CMD_PAGEUP_enabled && !u.CMD_PAGEDOWN_enabled);
        QCOMPARE(log.view.LOG_TEXT.count(kCrLf), 5);  // paging never changes the live page

        // A sample brings back the live page as LOG_SAMPLE built it, whatever page was shown.
        PAGE_UP(log.view, log.buffer);
        u = logOne(log.view, log.buffer, 3005);
        QVERIFY(u.clearWindow && !u.CMD_PAGEDOWN_enabled && u.CMD_PAGEUP_enabled);
        QCOMPARE(u.appendText, log.view.LOG_TEXT);
        QVERIFY(u.appendText.startsWith(liveText(3000)) && u.appendText.endsWith(liveText(3005) + kCrLf));
    }

    void pageDownRightAfterABlockIsEmpty()
    {
        ViewedLog log(2000);
        PAGE_UP(log.view, log.buffer);
        QCOMPARE(log.view.VIEW_BLOCK, 0);
        PAGE_DOWN(log.view, log.buffer);
        const LogWindowUpdate u = PAGE_DOWN(log.view, log.buffer);
        QCOMPARE(log.view.VIEW_BLOCK, 2);
        QVERIFY(u.clearWindow && u.appendText.isEmpty() && !u.CMD_PAGEDOWN_enabled);
    }

    // A run taken up after a crash shows the log as a Stop left it: the page the live log showed last,
    // also when the run ended just as a block completed (the live log then still shows that block).
    void takenUpRunShowsWhatAStopLeft_data()
    {
        QTest::addColumn<int>("samples");
        QTest::newRow("within the first block") << 5;
        QTest::newRow("just as the first block completed") << 1000;
        QTest::newRow("within the third block") << 2345;
        QTest::newRow("just as the third block completed") << 3000;
    }
    void takenUpRunShowsWhatAStopLeft()
    {
        QFETCH(int, samples);
        ViewedLog log(samples);
        DataLogView view;
        const LogWindowUpdate u = showTakenUpRun(view, log.buffer);
        const int shown = samples % kBlockRecords == 0 ? samples / kBlockRecords - 1 : samples / kBlockRecords;
        QVERIFY(u.clearWindow);
        QCOMPARE(u.appendText, pageOf(qint64(shown) * kBlockRecords, samples));
        QCOMPARE(view.LOG_TEXT, u.appendText);
        QCOMPARE(view.VIEW_BLOCK, log.view.VIEW_BLOCK);
        QCOMPARE(u.CMD_PAGEUP_enabled, shown != 0);
        QVERIFY(!u.CMD_PAGEDOWN_enabled);
        // The next sample goes on with the page as it does after a Stop: a new block's page begins afresh.
        const LogWindowUpdate next = logOne(view, log.buffer, samples);
        const bool newBlock = samples % kBlockRecords == 0;
        QCOMPARE(next.clearWindow, newBlock);
        QCOMPARE(view.LOG_TEXT,
                 (newBlock ? QString() : pageOf(qint64(shown) * kBlockRecords, samples)) + liveText(samples) + kCrLf);
    }

    // Another program cut the file, or cut it and let it grow again (a hole): only what is really there
    // is shown, and the page says so. A file removed is still read whole, through the handle held.
    void shortFileShowsOnlyWhatWasRead_data()
    {
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<int>("records");
        QTest::newRow("cut inside the page") << qint64(kBlockBytes + 600 * 8 + 5) << 600;
        QTest::newRow("cut before the page") << qint64(kBlockBytes / 2) << 0;
        QTest::newRow("cut, then a hole") << qint64(-(kBlockBytes + 300 * 8)) << 300;
        QTest::newRow("file gone") << qint64(0) << kBlockRecords;
    }
    void shortFileShowsOnlyWhatWasRead()
    {
        QFETCH(qint64, fileSize);
        QFETCH(int, records);
        ViewedLog log(2000);
        if (fileSize == 0) {
            QVERIFY(QFile::remove(log.buffer.filePath));
        } else {
            QVERIFY(QFile::resize(log.buffer.filePath, std::abs(fileSize)));
            if (fileSize < 0)
                QVERIFY(QFile::resize(log.buffer.filePath, 2 * kBlockBytes));
        }
        PAGE_UP(log.view, log.buffer);
        PAGE_UP(log.view, log.buffer);
        const LogWindowUpdate u = PAGE_DOWN(log.view, log.buffer);
        QCOMPARE(log.view.VIEW_BLOCK, 1);
        QCOMPARE(u.pageComplete, records == kBlockRecords);
        QCOMPARE(u.appendText,
                 pageOf(1000, 1000 + records)
                     + (records == kBlockRecords
                            ? QString()
                            : unreadRecordsNotice(records + 1, kBlockRecords, log.buffer.filePath) + kCrLf));
        QVERIFY(u.CMD_PAGEUP_enabled && u.CMD_PAGEDOWN_enabled);
    }

    void clearEmptiesTheLog()
    {
        ViewedLog log(1500);
        TextExportNames names{QStringLiteral("/x/log.txt"), QStringLiteral("/x/log.txt")};
        const LogWindowUpdate u = clearDataLog(log.view, log.buffer, names);
        QVERIFY(u.clearWindow && u.appendText.isEmpty() && !u.CMD_PAGEUP_enabled && !u.CMD_PAGEDOWN_enabled);
        QVERIFY(log.view.LOG_TEXT.isEmpty());
        QVERIFY(names.TEXT_FILE_NAME.isEmpty() && names.TEXT_DIALOG_PATH.isEmpty());
        QCOMPARE(log.buffer.samplesLogged(), 0);
        QCOMPARE(log.view.VIEW_BLOCK, 1);  // the next sample sets it
        const LogWindowUpdate next = logOne(log.view, log.buffer, 0);
        QVERIFY(next.clearWindow && !next.CMD_PAGEUP_enabled);
        QCOMPARE(log.view.VIEW_BLOCK, 0);
    }
};

QTEST_GUILESS_MAIN(DataLogViewTest)
#include "data_log_view_test.moc"
