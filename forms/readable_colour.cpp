/*
 * Blends hard-to-read text towards white or black until its contrast suffices. Luminance is
 * weighed in linear light, while blending works on rounded sRGB bytes. The needed share is
 * therefore searched for, measuring the actual rounded colour at each try.
 */
#include "forms/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace vorlith {

namespace {

// One channel from its sRGB value to linear light.
double linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

Rgb mixed(Rgb from, Rgb to, double share) {
    const auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * share));
    };
    return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

} // namespace

double relative_luminance(Rgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrast_ratio(Rgb first, Rgb second) {
    const double a = relative_luminance(first);
    const double b = relative_luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb readable_on(Rgb text, Rgb background, double minimum) {
    if (contrast_ratio(text, background) >= minimum)
        return text;
    const Rgb white{255, 255, 255};
    const Rgb black{0, 0, 0};
    // White wins a tie; it is chosen up to a background luminance of about 0.179, where both
    // contrasts are about 4.58.
    const Rgb away = contrast_ratio(white, background) >= contrast_ratio(black, background) ? white : black;
    if (contrast_ratio(away, background) < minimum)
        return away;
    // The least share of `away` that reaches the contrast: the contrast grows with the share.
    double low = 0, high = 1;
    // Throughout, `high` is a share that reaches the minimum and `low` one that does not, so
    // `high` is the one to use. Sixteen halvings leave a gap of 1/65536, finer than a channel
    // step.
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (contrast_ratio(mixed(text, away, middle), background) >= minimum ? high : low) = middle;
    }
    return mixed(text, away, high);
}

} // namespace vorlith
