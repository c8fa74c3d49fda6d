/*
 * Scales between twips and pixels in double and rounds once at the end.
 */
#include "platform/twips.h"

#include <cmath>

namespace vantrel {

std::int32_t roundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

std::int32_t twipsToPixels(std::int32_t twips, double dpi)
{
    return roundHalfEven(double(twips) * dpi / kTwipsPerInch);
}

std::int32_t pixelsToTwips(std::int32_t pixels, double dpi)
{
    // A dpi of zero or less gives 0 rather than a division by zero.
    return dpi > 0 ? roundHalfEven(double(pixels) * kTwipsPerInch / dpi) : 0;
}

QRect twipsToPixels(const TwipRect &rect, double dpiX, double dpiY)
{
    const int left = twipsToPixels(rect.left, dpiX);
    const int top = twipsToPixels(rect.top, dpiY);
    // At 96 dpi, left 20 and width 20 give edges 1 and 3; the width alone would round to 1.
    const int right = twipsToPixels(rect.left + rect.width, dpiX);
    const int bottom = twipsToPixels(rect.top + rect.height, dpiY);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace vantrel
