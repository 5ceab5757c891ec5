#pragma once

#include "forms/open_dialog_settings.h"

#include <optional>
#include <string>

#include <windows.h>

namespace vorlith::win32 {

// choose_file: the system's file-open dialog over `owner`, with `settings`: its file types (the
// first selected), the default extension for a name typed without one, whether the file and its
// folder must exist, and the name it starts with; the read-only check box hidden, resizable, one
// file only. Gives the full path (folder and name, UTF-8) of the file the user confirmed, or nothing
// when they cancelled. Raises std::runtime_error when the dialog cannot be shown.
std::optional<std::string> choose_file(HWND owner, const OpenDialogSettings& settings);

} // namespace vorlith::win32
