#include "display/widgets/lcd_parts.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace vantrel {

void place(QLabel *label, const Place &at, const QSize &panel)
{
    label->setGeometry(int(at.x * panel.width()), int(at.y * panel.height()), int(at.w * panel.width()),
                       int(at.h * panel.height()));
}

QFont lcdFont(int pixelSize)
{
    QFont font;
    // Tahoma where it is installed, otherwise any bold sans serif.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

// Each size measured loads a font of its own, which costs about a millisecond. A text's width grows
// about in proportion to the font's size, so the size is guessed from the width at one size shared by
// every call, and the guess is then corrected a pixel at a time: two or three fonts loaded for a fit,
// one of them the font it returns.
QFont fittingFont(const QLabel *label, const QStringList &widest, int maxPixels)
{
    const int room = label->width() - 2;
    auto widestAdvance = [&](int pixels) {
        const QFontMetrics metrics(lcdFont(pixels));
        int w = 0;
        for (const QString &text : widest)
            w = std::max(w, metrics.horizontalAdvance(text));
        return w;
    };
    auto fits = [&](int pixels) { return widestAdvance(pixels) <= room; };
    const int pixels = std::max(1, maxPixels);
    if (pixels <= 6)
        return lcdFont(pixels);
    constexpr int kGuessPixels = 100;
    const int atGuess = std::max(widestAdvance(kGuessPixels), 1);
    int size = std::clamp(int(double(kGuessPixels) * std::max(room, 0) / atGuess), 6, pixels);
    // 6 pixels is the floor, whether it fits or not.
    if (size == 6 || fits(size)) {
        while (size < pixels && fits(size + 1))
            ++size;
    } else {
        do
            --size;
        while (size > 6 && !fits(size));
    }
    return lcdFont(size);
}

}  // namespace vantrel
