#pragma once

#include <QColor>

namespace vorlith {

// scroll_bar_colour: the system's colour for the track of a scroll bar, which the main window
// wears. Qt's palette has no role of that name; the light shade of 3D edges is its nearest kin.
QColor scroll_bar_colour();

} // namespace vorlith
