/*
 * Asks through the general message dialog and counts a missing answer as No.
 */
#include "win32/question_box.h"

#include "win32/message_dialog.h"

#include <windows.h>

namespace vorlith::win32 {

bool show_question_box(const std::wstring& text) {
    return show_message_dialog(text, {{L"&Yes", IDYES}, {L"&No", IDNO}}, IDNO, 1).value_or(IDNO) == IDYES;
}

} // namespace vorlith::win32
