/*
 * Registers a fallback face with QFont only when the font database has no family of that name.
 */
#include "qt/font_substitutes.h"

#include <QFont>
#include <QFontDatabase>

namespace vorlith {

void install_font_substitutes() {
    const QString layout_face = QStringLiteral("MS Sans Serif");
    if (!QFontDatabase::hasFamily(layout_face))
        QFont::insertSubstitution(layout_face, QStringLiteral("DejaVu Sans Condensed"));
}

} // namespace vorlith
