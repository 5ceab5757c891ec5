#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// The program's texts are UTF-8; the system's wide functions take and give UTF-16.

// to_utf16: the UTF-16 form of `utf8`, or nothing when it is not valid UTF-8 (so a damaged name
// never reaches a different file than the one it meant).
std::optional<std::wstring> to_utf16(const std::string& utf8);

// to_utf8: the UTF-8 form of `utf16`; a lone surrogate becomes U+FFFD. Never fails.
std::string to_utf8(const std::wstring& utf16);

// command_line_utf8: the program's command line split as the system splits it (quotes,
// backslashes), its own name first, in UTF-8; empty when the system cannot split it. Read in UTF-16,
// since argv holds the names in the ANSI code page.
std::vector<std::string> command_line_utf8();

// system_message: the system's text for error code `error` (GetLastError), without a line
// break at its end, or "error N" when the system has none.
std::string system_message(unsigned long error);

} // namespace vorlith
