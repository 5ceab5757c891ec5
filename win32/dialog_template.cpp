/*
 * Builds dialog boxes without resource templates: make_dialog creates an empty, hidden box,
 * add_control fills it, and fit_and_centre gives it its final size and place. The first two throw
 * when the system refuses a window.
 */
#include "win32/dialog_template.h"

#include "core/files/win32_text.h"
#include "win32/dpi.h"
#include "win32/screen_placement.h"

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
    // Zeroed, so the template counts no controls, and its menu, class and title words of 0 mean
    // none, the standard dialog class and an empty title.
    EmptyTemplate empty{};
    // Without WS_VISIBLE the box stays hidden until the caller shows it, so it can be filled and
    // sized first.
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_NOIDLEMSG;
    empty.dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    const HWND dialog =
        ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &empty.dialog, owner, procedure, parameter);
    if (!dialog)
        throw std::runtime_error(system_message(::GetLastError()));
    return dialog;
}

HWND add_control(HWND dialog, const wchar_t* window_class, const std::wstring& text, DWORD style, int id,
                 const RECT& at, HFONT font) {
    // For a child window the menu argument carries the control's id.
    const HWND control =
        ::CreateWindowExW(0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                          at.right - at.left, at.bottom - at.top, dialog,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("Cannot make the controls of a box");
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The control does not own `font`; the caller must keep it alive as long as the control uses
    // it.
    return control;
}

void fit_and_centre(HWND dialog, SIZE client, unsigned dpi) {
    // The styles are read back from the window, so the frame is computed for what it really has.
    const SIZE outer = outer_size_for_client(client, static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_STYLE)),
                                             static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE)), false, dpi);
    ::SetWindowPos(dialog, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    centre_on_screen(dialog);
}

} // namespace vorlith::win32
