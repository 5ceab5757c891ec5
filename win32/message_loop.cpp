/*
 * Takes the thread's messages and hands them to their windows, for the program's own loop and the
 * modal loops nested in it. A quit request ends the innermost loop, which posts it again so that
 * the loop around it ends too.
 */
#include "win32/message_loop.h"

#include <stdexcept>
#include <string_view>

namespace vorlith::win32 {

namespace {

bool take_message(MSG& message) {
    // GetMessageW gives -1 on an error, which a plain test for non-zero would take for a message.
    const BOOL taken = ::GetMessageW(&message, nullptr, 0, 0);
    if (taken == -1)
        throw std::runtime_error("The message queue cannot be read");
    return taken != 0;
}

bool is_dialog_box(HWND window) {
    // Seven characters and the NUL fit: one more than the name sought, so a longer name, cut
    // short, cannot match.
    wchar_t name[8] = {};
    return ::GetClassNameW(window, name, 8) && std::wstring_view(name) == L"#32770";
}

} // namespace

UINT key_message() {
    static const UINT message = ::RegisterWindowMessageW(L"Vorlith.KeyPress");
    return message;
}

void dispatch(MSG& message) {
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.hwnd) {
        const HWND top = ::GetAncestor(message.hwnd, GA_ROOT);
        if (top && ::SendMessageW(top, key_message(), 0, reinterpret_cast<LPARAM>(&message)))
            return;
        // A dialog box, the program's own or the system's, has the dialog manager's keys.
        if (top && is_dialog_box(top) && ::IsDialogMessageW(top, &message))
            return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

bool run_modal_loop(const std::function<bool()>& ended) {
    MSG message;
    while (!ended()) {
        if (!take_message(message)) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatch(message);
    }
    return true;
}

int run_message_loop() {
    MSG message;
    while (take_message(message))
        dispatch(message);
    return static_cast<int>(message.wParam);
}

} // namespace vorlith::win32
