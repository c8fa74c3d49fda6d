// The window's progress of a long export: nothing shown and the window's input held back for its first
// 100 ms, then a window-modal dialog with a bar; its Cancel stops the export at the next block, or while
// it waits for the disk.
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/export_progress_dialog.h"

using namespace vantrel;

class ExportProgressDialogTest : public QObject {
    Q_OBJECT
private slots:
    void shownLateAndCancelled()
    {
        QWidget window;
        window.show();
        ExportProgressDialog progress(window, QStringLiteral("Exporting CSV..."));
        QVERIFY(progress.carryOn(1000, 432000));
        QVERIFY(!window.findChild<QProgressDialog *>());

        // A timer fires while the export runs: the window's events are handled between blocks.
        bool fired = false;
        QTimer::singleShot(0, &window, [&] { fired = true; });
        QTest::qWait(ExportProgressDialog::kShowAfterMs + 20);
        fired = false;
        QTimer::singleShot(0, &window, [&] { fired = true; });
        QTest::qSleep(ExportProgressDialog::kEventsEveryMs + 5);
        QVERIFY(progress.carryOn(216000, 432000));
        QVERIFY(fired);
        auto *dialog = window.findChild<QProgressDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->labelText(), QStringLiteral("Exporting CSV..."));
        QCOMPARE(dialog->value(), dialog->maximum() / 2);

        // While the disk takes the bytes, the window goes on as between blocks, the bar where it was.
        fired = false;
        QTimer::singleShot(0, &window, [&] { fired = true; });
        QTest::qSleep(ExportProgressDialog::kEventsEveryMs + 5);
        QVERIFY(progress.waiting());
        QVERIFY(fired);
        QCOMPARE(dialog->value(), dialog->maximum() / 2);

        dialog->findChild<QPushButton *>()->click();
        QVERIFY(!progress.waiting());
        QVERIFY(!progress.carryOn(217000, 432000));
    }
};

QTEST_MAIN(ExportProgressDialogTest)
#include "export_progress_dialog_test.moc"
