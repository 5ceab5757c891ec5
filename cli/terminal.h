#pragma once

#include <cstddef>
#include <optional>

namespace vorlith {

// standard_error_terminal: when standard error is a terminal (on Windows a console), its width in
// columns (0 when the system does not tell it); nothing when it is not one (a file, a pipe).
std::optional<std::size_t> standard_error_terminal();

} // namespace vorlith
