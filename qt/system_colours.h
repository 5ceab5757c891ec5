#pragma once

#include <QColor>

namespace vorlith {

// scroll_bar_colour: the system's colour for the track of a scroll bar, which the main window
// wears. Qt's palette has no role of that name; the light shade of 3D edges is its nearest kin.
QColor scroll_bar_colour();

// readable_text_colour: `text` where it can be read on `background` (see readable_on), else the
// nearest colour of its hue that can.
QColor readable_text_colour(const QColor& text, const QColor& background);

} // namespace vorlith
