/*
 * Shows the message dialog and maps the id of the pressed button to a RetryChoice; no answer is
 * read as IDCANCEL and so takes the default branch.
 */
#include "win32/failure_prompt_box.h"

#include "win32/message_dialog.h"

#include <windows.h>

namespace vorlith::win32 {

RetryChoice show_failure_prompt_box(const std::wstring& message) {
    const auto answer =
        show_message_dialog(message, {{L"Cancel", IDCANCEL}, {L"&Abort", IDABORT}, {L"&Retry", IDRETRY}}, IDCANCEL);
    switch (answer.value_or(IDCANCEL)) {
    case IDABORT:
        return RetryChoice::Abort;
    case IDRETRY:
        return RetryChoice::Retry;
    default:
        return RetryChoice::Cancel;
    }
}

} // namespace vorlith::win32
