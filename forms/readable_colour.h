#pragma once

#include <cstdint>

namespace vorlith {

// A colour as the screen shows it: red, green and blue in sRGB, 0 to 255 each.
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb& other) const { return red == other.red && green == other.green && blue == other.blue; }
};

// The contrast that text needs against its background to be read with ease: 4.5:1, the level
// that accessibility guidelines (WCAG 2, AA) set for text of ordinary size.
inline constexpr double kReadableContrast = 4.5;

// relative_luminance: the lightness of `colour` as the contrast formula weighs it, from 0 (black)
// to 1 (white).
double relative_luminance(Rgb colour);

// contrast_ratio: (lighter + 0.05) / (darker + 0.05) of the two colours' luminances, from 1 (the
// same) to 21 (black and white), whichever is lighter.
double contrast_ratio(Rgb first, Rgb second);

// readable_on: `text` itself when it has at least `minimum` contrast against `background` (so a
// stored colour stays as it is wherever it can be read); otherwise `text` mixed with white on a
// dark background or with black on a light one, just far enough to reach `minimum`. Where even
// white or black cannot reach it, the one of them with the more contrast.
Rgb readable_on(Rgb text, Rgb background, double minimum = kReadableContrast);

} // namespace vorlith
