/*
 * Reads a palette colour and adapts text colours to their background, converting between QColor
 * and plain Rgb.
 */
#include "qt/system_colours.h"

#include "forms/readable_colour.h"

#include <QApplication>
#include <QPalette>

namespace vorlith {

QColor scroll_bar_colour() {
    return QApplication::palette().color(QPalette::Midlight);
}

namespace {

Rgb rgb(const QColor& colour) {
    // The colour may be held in another model, such as HSV; alpha is dropped.
    const QColor shown = colour.toRgb();
    return {static_cast<std::uint8_t>(shown.red()), static_cast<std::uint8_t>(shown.green()),
            static_cast<std::uint8_t>(shown.blue())};
}

} // namespace

QColor readable_text_colour(const QColor& text, const QColor& background) {
    const Rgb readable = readable_on(rgb(text), rgb(background));
    // An unchanged colour is returned as the original QColor, alpha included.
    return readable == rgb(text) ? text : QColor(readable.red, readable.green, readable.blue);
}

} // namespace vorlith
