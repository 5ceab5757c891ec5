#include "platform/win32/dialog_template.h"

#include "files/win32_text.h"

#include <stdexcept>

namespace vorlith::win32 {

namespace {

// A DLGTEMPLATE followed by its empty menu, class and title; the system wants it on a 4-byte
// boundary.
struct alignas(4) EmptyTemplate {
    DLGTEMPLATE dialog;
    WORD menu = 0;
    WORD window_class = 0;
    WORD title = 0;
};

} // namespace

HWND make_dialog(HWND owner, DLGPROC procedure, LPARAM parameter) {
    EmptyTemplate empty{};
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_NOIDLEMSG;
    empty.dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    const HWND dialog =
        ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &empty.dialog, owner, procedure, parameter);
    if (!dialog)
        throw std::runtime_error(system_message(::GetLastError()));
    return dialog;
}

} // namespace vorlith::win32
