/*
 * Shows a text with a single OK button; Esc answers the same.
 */
#include "win32/notice_box.h"

#include "win32/message_dialog.h"

#include <windows.h>

namespace vorlith::win32 {

void show_notice(const std::wstring& text) {
    show_message_dialog(text, {{L"OK", IDOK}}, IDOK);
}

} // namespace vorlith::win32
