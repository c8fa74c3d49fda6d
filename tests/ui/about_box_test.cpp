/*
 * Checks the About box from outside: its labels and their places, the folder text added to the
 * details, and the ways of closing it. Each test builds its own box, so no state passes between
 * tests. Labels are looked up by object name through findPanel(), the buttons through the box's
 * own members. Positions are given in twips and converted at the box's own DPI, so the checks
 * don't depend on the screen's resolution.
 */
#include "panel.h"
#include "ui/about_box.h"

#include "platform/layout_geometry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vantrel;

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsNameAndVersion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Twips are 1/1440 inch: at 96 DPI one pixel is 15 twips, so x = 1920 lies at pixel 128.
        QTest::addColumn<QRect>("twips");
        QTest::newRow("ABOUT_LBL") << "ABOUT_LBL"
                                   << "K7-340 Vantrel" << QRect(1920, 360, 3252, 372);
        QTest::newRow("ABOUT_VER_LBL") << "ABOUT_VER_LBL"
                                       << "Version 1.0" << QRect(2520, 840, 1932, 372);
    }
    void showsNameAndVersion()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        AboutBox box;
        QCOMPARE(box.objectName(), QStringLiteral("ABOUT_FRM"));
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        // findPanel() returns null for a missing label, so the check below fails this row alone;
        // panel() would end the whole test program.
        auto *label = findPanel<QLabel>(box, qPrintable(name));
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QVERIFY(label->font().bold());
        // family() is the family asked for, not the one the system found, so this holds where the
        // font isn't installed.
        QCOMPARE(label->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(label->font().styleHint(), QFont::Serif);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::yellow));
        QCOMPARE(box.palette().color(QPalette::Window), QColor(Qt::black));
        const TwipRect r{twips.x(), twips.y(), twips.width(), twips.height()};
        QCOMPARE(label->geometry(), twipsToPixels(r, box.logicalDpiX(), box.logicalDpiY()));
    }

    // The details name the user's files after the licence once the window has told the box its folder.
    void detailsNameTheFilesAndTheirFolder()
    {
        AboutBox box;
        auto *details = findPanel<QLabel>(box, "ABOUT_DETAILS_LBL");
        QVERIFY(details);
        // Read before the folder is set, as the text that the later comparison expects to find
        // unchanged in front of the files.
        const QString licence = details->text();
        QVERIFY(!licence.contains(QStringLiteral("Your files")));
        box.setFilesFolder(QStringLiteral("/tmp/vantrel-about"));
        QCOMPARE(details->text(),
                 licence
                     + QStringLiteral("\n\nYour files (BUFFER.SWP, BUFFER.RUN, DEFAULT.CFG, LIMITS.CFG, OPTIONS.CFG, "
                                      "the COM links, the locks):\n/tmp/vantrel-about"));
    }

    // A folder name longer than the box is wide shows its ends on one line, the whole of it as the
    // tooltip, and all of the details still fit the box.
    void longFolderFitsTheBox()
    {
        AboutBox box;
        auto *details = findPanel<QLabel>(box, "ABOUT_DETAILS_LBL");
        QVERIFY(details);
        // 321 characters, with distinct ends so that the test can tell which parts were kept.
        const QString folder = QStringLiteral("/media/stick/") + QString(300, u'x') + QStringLiteral("/vantrel");
        box.setFilesFolder(folder);
        // Section -1 is what follows the last line break, which is the folder's line.
        const QString shownFolder = details->text().section(u'\n', -1);
        QVERIFY2(shownFolder.startsWith(QStringLiteral("/media/")) && shownFolder.endsWith(QStringLiteral("/vantrel"))
                     && shownFolder.contains(QChar(0x2026)),
                 qPrintable(shownFolder));
        // Measured as a single line: a wider text would wrap or be cut.
        QVERIFY(details->fontMetrics().horizontalAdvance(shownFolder) <= details->width());
        // heightForWidth() counts wrapped lines, so this fails when the whole text needs more
        // height than the label has.
        QVERIFY2(details->heightForWidth(details->width()) <= details->height(),
                 qPrintable(
                     QStringLiteral("%1 > %2").arg(details->heightForWidth(details->width())).arg(details->height())));
        QCOMPARE(details->toolTip(), folder);

        // The same box gets a short folder next, so a tooltip left over from the long one would
        // show here.
        box.setFilesFolder(QStringLiteral("/tmp/vantrel-about"));
        QVERIFY(details->toolTip().isEmpty());
    }

    void iconButtonAndOk()
    {
        AboutBox box;
        QVERIFY(box.Command1->isFlat());
        QVERIFY(!box.Command1->icon().isNull());
        QVERIFY(box.Command1->text().isEmpty());
        QCOMPARE(box.CMD_OK->text(), QStringLiteral("OK"));
        QCOMPARE(box.CMD_OK->geometry(),
                 twipsToPixels(TwipRect{3720, 4320, 1212, 372}, box.logicalDpiX(), box.logicalDpiY()));
        // Clicking the icon does nothing: the box stays open and says nothing.
        QSignalSpy closed(&box, &AboutBox::closed);
        // The box has to be on screen before the click, or the visibility check after it would
        // prove nothing.
        box.present();
        QTest::mouseClick(box.Command1, Qt::LeftButton);
        QVERIFY(box.isVisible());
        QCOMPARE(closed.count(), 0);
    }

    // Each row's word picks a branch in the test; a word other than "ok" or "close" falls through
    // to the Escape key.
    void closingHidesAndHandsBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
    }
    void closingHidesAndHandsBack()
    {
        QFETCH(QString, how);
        QWidget mainWindow;
        mainWindow.show();
        // The parent owns the box and deletes it at the end of the test. The spy is declared after
        // the parent, so it goes first, while the box still exists.
        auto *box = new AboutBox(&mainWindow);
        QSignalSpy closed(box, &AboutBox::closed);
        // The second round shows the same box again, which proves that closing only hid it.
        for (int round = 0; round < 2; ++round) {
            // The main window is disabled while the box is up; the box itself still takes input.
            mainWindow.setEnabled(false);
            box->present();
            QVERIFY(box->isVisible());
            QVERIFY(box->isEnabled());
            QVERIFY(box->CMD_OK->isEnabled());
            if (how == "ok")
                QTest::mouseClick(box->CMD_OK, Qt::LeftButton);
            else if (how == "close")
                box->close();
            else
                QTest::keyClick(box, Qt::Key_Escape);
            QVERIFY(!box->isVisible());
            // The spy adds up over both rounds, so the count must be 1, then 2: one signal for
            // each closing, neither missing nor doubled.
            QCOMPARE(closed.count(), round + 1);
            mainWindow.setEnabled(true);
        }
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
