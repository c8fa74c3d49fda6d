// Several meters of one copy, each in a window of its own, logging at once: each buffer, export and
// DEFAULT.CFG holds its own meter's samples and choices only, an export of one meter cannot write over
// another's files, a window opened while two log takes the next meter, and the titles name the meters.
#include "file_bytes.h"
#include "window_driver.h"

#include "platform/meter_folders.h"
#include "platform/meter_lock.h"
#include "settings/settings_record.h"
#include "ui/alarm_commands.h"
#include "ui/alarms_window.h"
#include "ui/large_reading_window.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

// One meter's window, on the meter a start took, with the test's account of what it logged. Each meter
// logs numbers of its own (`first` on) at a time of day of its own, so that one sample of another
// meter in a file is a difference.
struct MeterWindow {
    MeterClaim claim;
    std::unique_ptr<WindowRig> rig;
    ExpectedLog log;
    qint64 first = 0;
    double periodS = 1;

    MeterWindow(const ProgramFolders &located, qint64 firstNumber, double startSecond)
        : claim(claimMeter(located)), first(firstNumber)
    {
        rig = std::make_unique<WindowRig>(claim.folders);
        rig->clock.set(startSecond);
    }
    QString file(const char *name) const { return QDir(claim.folders.programDir).filePath(QLatin1String(name)); }
    void logOne()
    {
        const ExpectedSample s =
            ExpectedSample::number(first + qint64(log.size()), int(rig->clock.secondsSinceMidnight()));
        rig->send(s.display());
        rig->window->sampleTimerTickForTest();
        log.push_back(s);
        rig->clock.advance(periodS);
    }
};

}  // namespace

class MeterWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The locks name their holder's program; a window's is "vantrel".
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("vantrel")); }

    void metersLogAtOnceEachIntoItsOwnFiles()
    {
        QTemporaryDir copy;
        const ProgramFolders located = portableFolders(copy.path());
        MeterWindow one(located, 0, 9 * 3600);
        MeterWindow two(located, 1, 15 * 3600);
        QCOMPARE(one.claim.folders.meter, 1);
        QCOMPARE(one.claim.folders.programDir, copy.path());
        QCOMPARE(two.claim.folders.meter, 2);
        QCOMPARE(two.claim.folders.programDir, copy.filePath(QStringLiteral("METER2")));
        two.rig->window->choosePort(3);
        two.rig->window->chooseRate(2000);
        two.periodS = 2;
        one.rig->window->START_ACQUISITION();
        two.rig->window->START_ACQUISITION();
        QVERIFY(one.rig->window->runState().RUNNING && two.rig->window->runState().RUNNING);

        for (int i = 0; i < 1100; ++i) {
            one.logOne();
            two.logOne();
        }
        for (MeterWindow *m : {&one, &two})
            m->rig->window->showMetersOpen();
        QCOMPARE(one.rig->window->windowTitle(), QStringLiteral("Vantrel 1.0 - Meter 1"));
        QCOMPARE(two.rig->window->windowTitle(), QStringLiteral("Vantrel 1.0 - Meter 2"));

        // A third window while the two log: the next meter, a folder of its own, logging beside them.
        MeterWindow three(located, 2, 20 * 3600);
        QCOMPARE(three.claim.folders.meter, 3);
        QCOMPARE(three.rig->window->windowTitle(), QStringLiteral("Vantrel 1.0 - Meter 3"));
        three.rig->window->alarmCommands().showAlarmsWindow();
        QCOMPARE(three.rig->window->alarmCommands().alarmsWindow()->windowTitle(),
                 QStringLiteral("Alarms - Vantrel 1.0 - Meter 3"));
        three.rig->window->showLargeReading();
        QCOMPARE(three.rig->window->largeReadingWindow()->windowTitle(),
                 QStringLiteral("Large Reading - Vantrel 1.0 - Meter 3"));
        three.rig->window->START_ACQUISITION();
        for (int i = 0; i < 5; ++i) {
            one.logOne();
            three.logOne();
            two.logOne();
        }
        for (MeterWindow *m : {&one, &two, &three}) {
            m->rig->window->STOP_ACQUISITION();
            QCOMPARE(fileBytes(m->file(kBufferFileName)), expectedFile(m->log, 0, m->log.size()));
            const QString exported = copy.filePath(QStringLiteral("meter%1.txt").arg(m->claim.folders.meter));
            saveAs(*m->rig, exported);
            QCOMPARE(fileBytes(exported), expectedExport(m->log));
            QCOMPARE(m->rig->window->windowTitle(),
                     QStringLiteral("Vantrel 1.0 - Meter %1 - ").arg(m->claim.folders.meter) + exported);
        }
        QCOMPARE(one.log.size(), std::size_t(1105));

        // An export of meter 2 aimed at meter 1's buffer is refused, and the buffer is left as it was.
        const QByteArray firstBuffer = fileBytes(one.file(kBufferFileName));
        two.rig->dialogs.messages.clear();
        saveAs(*two.rig, one.file(kBufferFileName));
        QCOMPARE(two.rig->dialogs.messages.size(), 1);
        QCOMPARE(fileBytes(one.file(kBufferFileName)), firstBuffer);

        // Each meter's choices in its own DEFAULT.CFG.
        for (MeterWindow *m : {&one, &two, &three})
            m->rig->window->endWithoutAsking();
        QCOMPARE(LOAD_SETTINGS(one.claim.folders.programDir).port, 1);
        QCOMPARE(LOAD_SETTINGS(two.claim.folders.programDir).port, 3);
        QCOMPARE(LOAD_SETTINGS(two.claim.folders.programDir).samplePeriodMs(), 2000);
        QCOMPARE(LOAD_SETTINGS(three.claim.folders.programDir).samplePeriodMs(), 1000);
    }

    // Meter 1 alone keeps the title it always had; it names its meter once another is open, and stops
    // when that one is closed again.
    void theTitleNamesTheMeterWhileAnotherIsOpen()
    {
        QTemporaryDir copy;
        const ProgramFolders located = portableFolders(copy.path());
        MeterWindow one(located, 0, 9 * 3600);
        QCOMPARE(one.rig->window->windowTitle(), QStringLiteral("Vantrel 1.0"));
        // The large reading and the Alarms window name the meter as their main window does, opened before
        // or after the change.
        one.rig->window->showLargeReading();
        const QWidget *large = one.rig->window->largeReadingWindow();
        QCOMPARE(large->windowTitle(), QStringLiteral("Large Reading - Vantrel 1.0"));
        one.rig->window->alarmCommands().showAlarmsWindow();
        const QWidget *alarms = one.rig->window->alarmCommands().alarmsWindow();
        QCOMPARE(alarms->windowTitle(), QStringLiteral("Alarms - Vantrel 1.0"));
        {
            const MeterClaim logger = claimMeter(located);
            QVERIFY(logger.taken());
            // Looked at again within a few seconds, without being told.
            QTRY_COMPARE_WITH_TIMEOUT(one.rig->window->windowTitle(), QStringLiteral("Vantrel 1.0 - Meter 1"), 5000);
            QCOMPARE(large->windowTitle(), QStringLiteral("Large Reading - Vantrel 1.0 - Meter 1"));
            QCOMPARE(alarms->windowTitle(), QStringLiteral("Alarms - Vantrel 1.0 - Meter 1"));
        }
        one.rig->window->showMetersOpen();
        QCOMPARE(one.rig->window->windowTitle(), QStringLiteral("Vantrel 1.0"));
        QCOMPARE(large->windowTitle(), QStringLiteral("Large Reading - Vantrel 1.0"));
        QCOMPARE(alarms->windowTitle(), QStringLiteral("Alarms - Vantrel 1.0"));
    }

    void newMeterWindowStartsTheProgramAgain()
    {
        QTemporaryDir copy;
        MeterWindow one(portableFolders(copy.path()), 0, 9 * 3600);
        int starts = 0;
        bool startWorks = true;
        one.rig->window->setNewMeterWindowStarterForTest([&] {
            ++starts;
            return startWorks;
        });
        one.rig->item("newMeterWindow")->trigger();
        QCOMPARE(starts, 1);
        QVERIFY(one.rig->dialogs.messages.isEmpty());
        startWorks = false;
        one.rig->item("newMeterWindow")->trigger();
        QCOMPARE(one.rig->dialogs.messages.size(), 1);
        QVERIFY(one.rig->dialogs.messages[0].text.startsWith(QStringLiteral("Cannot start a new meter window: ")));
    }
};

QTEST_MAIN(MeterWindowsTest)
#include "meter_windows_test.moc"
