// The virtual LCD in alarm: its digits and minus sign drawn in the alarm colour, the annunciators and
// the unit left green, and all of it green again once the alarm is over.
#include "display/lcd_state.h"
#include "display/widgets/lcd_panel.h"

#include <QLabel>
#include <QTest>

using namespace vantrel;

namespace {

struct Ink {
    int green = 0;
    int red = 0;
};

// The lit pixels of one label of the panel's picture, by colour.
Ink inkOf(const QImage &picture, const QLabel *label)
{
    Ink ink;
    const QRect area = label->geometry();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            ink.green += qGreen(p) >= 200 && qRed(p) <= 80;
            ink.red += qRed(p) >= 200 && qGreen(p) <= 80;
        }
    }
    return ink;
}

}  // namespace

class LcdPanelTest : public QObject {
    Q_OBJECT
private slots:
    void digitsInTheAlarmColourWhileInAlarm()
    {
        QWidget parent;
        LcdPanel lcd(&parent);
        lcd.resize(360, 140);
        LcdState state;
        state.DIGIT_LBL = QStringLiteral("5.300");
        state.NEG_LBL_visible = true;
        state.MODE_LBL = QStringLiteral("V");
        state.AUTO_LBL = QStringLiteral("AUTO");
        lcd.apply(state);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        const auto picture = [&] { return lcd.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage normal = picture();
        QVERIFY(inkOf(normal, lcd.DIGIT_LBL).green > 50);
        QCOMPARE(inkOf(normal, lcd.DIGIT_LBL).red, 0);
        QVERIFY(inkOf(normal, lcd.NEG_LBL).green > 0);

        lcd.setAlarm(true);
        QVERIFY(lcd.inAlarm());
        const QImage alarm = picture();
        QVERIFY(inkOf(alarm, lcd.DIGIT_LBL).red > 50);
        QCOMPARE(inkOf(alarm, lcd.DIGIT_LBL).green, 0);
        QVERIFY(inkOf(alarm, lcd.NEG_LBL).red > 0);
        QCOMPARE(inkOf(alarm, lcd.NEG_LBL).green, 0);
        QCOMPARE(inkOf(alarm, lcd.AUTO_LBL).green, inkOf(normal, lcd.AUTO_LBL).green);
        QCOMPARE(inkOf(alarm, lcd.MODE_LBL).red, 0);

        lcd.setAlarm(false);
        QCOMPARE(picture(), normal);
    }
};

QTEST_MAIN(LcdPanelTest)
#include "lcd_panel_test.moc"
