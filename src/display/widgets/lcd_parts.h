#pragma once
// The parts the LCD and the large reading share: the lettering, bold Tahoma (or the nearest bold sans
// serif) sized to the room a label has, and labels placed by fractions of their panel.
#include <QColor>
#include <QFont>
#include <QSize>
#include <QStringList>

class QLabel;

namespace vantrel {

// Where a label sits, as fractions of its panel (the panel's own size is its window's business).
struct Place {
    double x, y, w, h;
};
void place(QLabel *label, const Place &at, const QSize &panel);

// The LCD's green, and the red of its digits while a logged sample is beyond a limit.
inline constexpr QRgb kLcdGreen = 0x00FF00;
inline constexpr QRgb kAlarmRed = 0xFF3030;

QFont lcdFont(int pixelSize);

// The largest bold font up to maxPixels, and no smaller than 6 pixels, in which every one of `widest`
// still fits the label's width.
QFont fittingFont(const QLabel *label, const QStringList &widest, int maxPixels);

}  // namespace vantrel
