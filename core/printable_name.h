#pragma once

#include <string>

namespace vorlith {

// printable_name: a name (or any text) read from a file that someone else wrote, as a status line
// shows it: every control character written as an escape (\x0A for a line feed; \u0085 for those
// of the second range, which UTF-8 writes in two bytes), so that a name can neither end a line nor
// make up one of the program's own. Everything else, invalid UTF-8 included, stays as it is; the
// backslash too, since Windows names hold it.
std::string printable_name(const std::string& name);

} // namespace vorlith
