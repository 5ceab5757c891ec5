#pragma once

#include <string>

#include <windows.h>

namespace vorlith::win32 {

// make_dialog: a modeless dialog box owned by `owner`, from a template held in memory with no
// controls: the caller's `procedure` makes them in WM_INITDIALOG, where `parameter` arrives.
// The box has a caption and a close box and is not yet shown. Raises std::runtime_error when the
// system cannot make it.
HWND make_dialog(HWND owner, DLGPROC procedure, LPARAM parameter);

// add_control: a visible child control of `dialog` of `window_class` with `text`, `style`, the id
// `id`, at `at` (pixels of its client area) and in `font`. Raises std::runtime_error when the
// system cannot make it.
HWND add_control(HWND dialog, const wchar_t* window_class, const std::wstring& text, DWORD style, int id,
                 const RECT& at, HFONT font);

// fit_and_centre: gives `dialog` the client area `client` at `dpi` and centres it on the screen.
void fit_and_centre(HWND dialog, SIZE client, unsigned dpi);

} // namespace vorlith::win32
