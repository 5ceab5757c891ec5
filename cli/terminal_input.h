#pragma once

namespace vorlith {

// standard_input_is_terminal: true when the standard input is a terminal (on Windows a console)
// that a person types into; false for a file, a pipe or the null device.
bool standard_input_is_terminal();

} // namespace vorlith
