#pragma once
// Twips, the unit the window's design is drawn in (1440 to the inch), and their conversion to pixels.
#include <QRect>
#include <cstdint>

namespace vantrel {

struct TwipRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const TwipRect &, const TwipRect &) = default;
};

struct TwipSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The nearest integer, halves to the even one.
std::int32_t roundHalfEven(double value);

// 1440 twips per inch at the given logical dots per inch.
inline constexpr int kTwipsPerInch = 1440;
std::int32_t twipsToPixels(std::int32_t twips, double dpi);
std::int32_t pixelsToTwips(std::int32_t pixels, double dpi);
// Converts the edges rather than the size, so that panels that meet in twips meet in pixels too.
QRect twipsToPixels(const TwipRect &rect, double dpiX, double dpiY);

}  // namespace vantrel
