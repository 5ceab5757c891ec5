#pragma once

namespace vorlith {

// install_font_substitutes: maps the faces that the stored layouts name but this system lacks to
// the nearest faces that it has. "MS Sans Serif" becomes DejaVu Sans Condensed, whose bold texts
// come within a few pixels of the stored label widths; the plain DejaVu Sans that the system
// would pick is a tenth wider, and the labels would be cut off.
void install_font_substitutes();

} // namespace vorlith
