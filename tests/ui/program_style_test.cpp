/*
 * Checks that the program's style puts its own pictures on the buttons that stand for what does
 * not fit, and leaves the base style's pictures elsewhere. The style is set on the application
 * before the first test, so the menu bar built there gets it as the real window's would. The
 * second test asks a style object of its own directly, with a widget that carries the layout
 * direction. Both compare rendered pixels, since icons themselves cannot be compared.
 */
#include "ui/icons.h"
#include "ui/menu_table.h"
#include "ui/program_style.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

using namespace vantrel;

namespace {

// Size, scale and pixel format are fixed because images are equal only if all of these agree; a
// scaled screen would otherwise give a larger picture.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class ProgramStyleTest : public QObject {
    Q_OBJECT
private slots:
    // The application takes ownership of the style, so it is not deleted here.
    void initTestCase() { QApplication::setStyle(new ProgramStyle); }

    void menuBarTooNarrowShowsItsOverflowButtonWithAPicture_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("narrow") << 120 << true;
        QTest::newRow("wide") << 1200 << false;
    }
    void menuBarTooNarrowShowsItsOverflowButtonWithAPicture()
    {
        QFETCH(int, width);
        QFETCH(bool, overflows);
        // The program's menus in a window that can be made narrower than they are.
        QMainWindow window;
        buildMenuBar(window.menuBar());
        window.resize(width, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // This is the name Qt itself gives the button. It exists in the wide window too, merely
        // hidden, so it must be found in both rows.
        auto *more = window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(more);
        // The menu bar may lay itself out some time after the window is shown, so the check is
        // repeated until it holds or times out.
        QTRY_COMPARE(more->isVisible(), overflows);
        const QImage shown = picture(more->icon());
        QCOMPARE(shown, picture(vantrelIcon(IconId::MoreAcross)));
    }

    // Only the pictures drawn by the program are its own; right to left the style's mirrored one stays.
    void onlyTheOverflowPicturesAreReplaced_data()
    {
        QTest::addColumn<int>("standardIcon");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        // No IconId is negative here, so one column can say both which picture is expected and
        // that none of the program's is.
        QTest::addColumn<int>("drawn");  // IconId, or -1 for the base style's picture
        QTest::newRow("across") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight
                                << int(IconId::MoreAcross);
        QTest::newRow("down") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight
                              << int(IconId::MoreDown);
        QTest::newRow("across, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft << -1;
        QTest::newRow("another picture") << int(QStyle::SP_DialogOkButton) << Qt::LeftToRight << -1;
    }
    void onlyTheOverflowPicturesAreReplaced()
    {
        QFETCH(int, standardIcon);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, drawn);
        QWidget host;
        // The style is given no option below, so the widget is what tells it the direction.
        host.setLayoutDirection(direction);
        ProgramStyle style;
        const auto which = QStyle::StandardPixmap(standardIcon);
        const QImage got = picture(style.standardIcon(which, nullptr, &host));
        const QImage base = picture(style.baseStyle()->standardIcon(which, nullptr, &host));
        if (drawn < 0) {
            QCOMPARE(got, base);
        } else {
            QCOMPARE(got, picture(vantrelIcon(IconId(drawn))));
            // Without this the row would also pass if the two pictures were alike, and would not
            // show that anything was replaced.
            QVERIFY(got != base);
        }
    }
};

QTEST_MAIN(ProgramStyleTest)
#include "program_style_test.moc"
