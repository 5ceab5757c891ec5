#include "qt/failure_prompt_box.h"

#include "qt/message_dialog.h"

namespace vorlith {

namespace {

// The buttons' results: neither 0 nor 1, the results of a box that ended without an answer.
enum ButtonResult { kCancel = 2, kAbort, kRetry };

} // namespace

RetryChoice show_failure_prompt_box(const QString& message) {
    switch (show_message_dialog(
        message,
        {{QStringLiteral("Cancel"), kCancel}, {QStringLiteral("&Abort"), kAbort}, {QStringLiteral("&Retry"), kRetry}},
        kCancel)) {
    case kAbort:
        return RetryChoice::Abort;
    case kRetry:
        return RetryChoice::Retry;
    default:
        return RetryChoice::Cancel;
    }
}

} // namespace vorlith
