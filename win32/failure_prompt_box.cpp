#include "win32/failure_prompt_box.h"

#include "win32/message_dialog.h"

#include <windows.h>

namespace vorlith::win32 {

static_assert(static_cast<int>(PromptAnswer::Cancel) == IDCANCEL && static_cast<int>(PromptAnswer::Abort) == IDABORT &&
              static_cast<int>(PromptAnswer::Retry) == IDRETRY);

PromptAnswer show_failure_prompt_box(const std::wstring& message) {
    const auto answer =
        show_message_dialog(message, {{L"Cancel", IDCANCEL}, {L"&Abort", IDABORT}, {L"&Retry", IDRETRY}}, IDCANCEL);
    return static_cast<PromptAnswer>(answer.value_or(IDCANCEL));
}

} // namespace vorlith::win32
