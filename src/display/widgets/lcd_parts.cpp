#include "display/widgets/lcd_parts.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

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

// Each size measured loads a font of its own, about a millisecond (most of it the font
// configuration's matching), and the label needs only the size found. Where the fonts are laid out by
// their design widths, as with light or no hinting, a text's width is its width at one size scaled:
// so the size is worked out from one size that every fit shares, and loaded once. Only where the font
// found measures other than its scaled width (full hinting), or the next size could fit within the
// rounding, are the sizes around it measured as fonts, a pixel at a time.
namespace {

constexpr int kSharedPixels = 100;
// How far a width laid out by design widths may stray from the scaled width: 1/64 of a pixel for each
// letter, for texts of a few letters.
constexpr qreal kScaledSlack = 0.25;

template <typename Metrics, typename Width> Width widestIn(int pixels, const QStringList &texts)
{
    const Metrics metrics(lcdFont(pixels));
    Width w = 0;
    for (const QString &text : texts)
        w = std::max(w, Width(metrics.horizontalAdvance(text)));
    return w;
}

}  // namespace

QFont fittingFont(const QLabel *label, const QStringList &widest, int maxPixels)
{
    const int room = label->width() - 2;
    const int pixels = std::max(1, maxPixels);
    if (pixels <= 6)
        return lcdFont(pixels);
    auto fits = [&](int size) { return widestIn<QFontMetrics, int>(size, widest) <= room; };
    const qreal perPixel = std::max(widestIn<QFontMetricsF, qreal>(kSharedPixels, widest) / kSharedPixels, 1e-3);
    auto scaled = [&](int size) { return perPixel * size; };
    int size = std::clamp(int((room + 0.5) / perPixel), 6, pixels);
    // 6 pixels is the floor, whether it fits or not.
    if (size == 6 || fits(size)) {
        const bool asScaled = std::abs(widestIn<QFontMetricsF, qreal>(size, widest) - scaled(size)) <= kScaledSlack;
        if (asScaled && (size == pixels || scaled(size + 1) > room + 0.5 + kScaledSlack))
            return lcdFont(size);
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
