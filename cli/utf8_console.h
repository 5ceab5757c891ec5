#pragma once

#include <string>
#include <vector>

namespace vorlith {

// utf8_arguments: the program's arguments, argv[0] included, as UTF-8 texts, so that any file
// name given on the command line reaches the procedures whole. On Windows they are read in UTF-16
// from the system, since argv holds them in the ANSI code page; elsewhere argv is taken as it is.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// use_utf8_console: makes a Windows console show the UTF-8 text written to it. The C runtime writes
// to a console one character at a time, a system call each; the standard output and error streams
// get a buffer there instead, and the result true says that status lines are then to be flushed
// one by one to show at once. Elsewhere it does nothing and gives false.
bool use_utf8_console();

} // namespace vorlith
