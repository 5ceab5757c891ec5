#pragma once

#include <functional>

#include <windows.h>

namespace vorlith::win32 {

// make_dialog: a modeless dialog box owned by `owner`, from a template held in memory with no
// controls: the caller's `procedure` makes them in WM_INITDIALOG, where `parameter` arrives.
// The box has a caption and a close box and is not yet shown. Raises std::runtime_error when the
// system cannot make it.
HWND make_dialog(HWND owner, DLGPROC procedure, LPARAM parameter);

// answer_dialog_key: what a dialog's procedure does with key_message() (message_loop.h): the keys
// of a dialog box (Tab, Enter, Esc, accelerator letters) go to the dialog manager.
INT_PTR answer_dialog_key(HWND dialog, LPARAM message);

} // namespace vorlith::win32
