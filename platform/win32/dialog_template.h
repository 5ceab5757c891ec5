#pragma once

#include <functional>

#include <windows.h>

namespace vorlith::win32 {

// make_dialog: a modeless dialog box owned by `owner`, from a template held in memory with no
// controls: the caller's `procedure` makes them in WM_INITDIALOG, where `parameter` arrives.
// The box has a caption and a close box and is not yet shown. Raises std::runtime_error when the
// system cannot make it.
HWND make_dialog(HWND owner, DLGPROC procedure, LPARAM parameter);

} // namespace vorlith::win32
