#pragma once

#include <QString>

namespace vorlith {

// show_notice: the notice: a modal box with the application title as caption, no icon, `text`
// wrapped at blanks (a carriage return starts a new line) and one "OK" button; Enter, Space, Esc
// and closing the box dismiss it. Returns once it is dismissed.
void show_notice(const QString& text);

} // namespace vorlith
