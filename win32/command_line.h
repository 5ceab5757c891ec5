#pragma once

#include <string>
#include <vector>

namespace vorlith::win32 {

// command_line_arguments: the program's arguments after its own name, split as the system splits
// a command line (quotes, backslashes) and in UTF-8.
std::vector<std::string> command_line_arguments();

} // namespace vorlith::win32
