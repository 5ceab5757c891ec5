#pragma once

#include <QString>

namespace vorlith {

// The application title: the caption of every notice, failure prompt, error box and progress
// window. It is kept as the application's name rather than its display name, because Qt appends a
// display name to every window caption, and the work windows' captions must stand alone.
void set_application_title(const QString& title);
QString application_title();

} // namespace vorlith
