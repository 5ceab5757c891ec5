#include "qt/system_colours.h"

#include <QApplication>
#include <QPalette>

namespace vorlith {

QColor scroll_bar_colour() {
    return QApplication::palette().color(QPalette::Midlight);
}

} // namespace vorlith
