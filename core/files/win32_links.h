#pragma once

#include <string>

#include <windows.h>

namespace vorlith {

// Links among a set's names on Windows. A symbolic link or junction is a reparse point, which a
// file opened with FILE_FLAG_OPEN_REPARSE_POINT is itself. Wine shows a Unix symbolic link as no
// reparse point and follows it even then (its delete and rename reach the link's target), so there
// a link is known by the name of the file that the open reached instead.

// kLinkNotFollowed: the error code (one of the application's own) for a name that is a link where
// the operation asked for would have followed it.
constexpr DWORD kLinkNotFollowed = 0x20000000 | 1;

// is_link: true when `handle`, opened by `name` with FILE_FLAG_OPEN_REPARSE_POINT, is a reparse
// point, or a file whose own name is not the last part of `name` (letters compared without regard
// to case, as the file system does).
bool is_link(HANDLE handle, const std::wstring& name);

// delete_file_itself: removes the file `name`; a reparse point is removed itself, and a link that
// the system would follow is not removed (kLinkNotFollowed). ERROR_SUCCESS or the system's error.
DWORD delete_file_itself(const std::wstring& name);

// link_error_text: the reason for kLinkNotFollowed, or the system's message for any other error.
std::string link_error_text(DWORD error);

} // namespace vorlith
