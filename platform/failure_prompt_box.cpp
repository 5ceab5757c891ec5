#include "platform/failure_prompt_box.h"

#include "platform/message_dialog.h"

namespace vorlith {

PromptAnswer show_failure_prompt_box(const QString& message) {
    constexpr auto kCancel = static_cast<int>(PromptAnswer::Cancel);
    const int answer = show_message_dialog(message,
                                           {{QStringLiteral("Cancel"), kCancel},
                                            {QStringLiteral("&Abort"), static_cast<int>(PromptAnswer::Abort)},
                                            {QStringLiteral("&Retry"), static_cast<int>(PromptAnswer::Retry)}},
                                           kCancel);
    return static_cast<PromptAnswer>(answer);
}

RetryChoice ask_failure_prompt(const std::string& failure_text, const char* prompt_suffix) {
    switch (show_failure_prompt_box(QString::fromStdString(failure_text + prompt_suffix))) {
    case PromptAnswer::Abort:
        return RetryChoice::Abort;
    case PromptAnswer::Retry:
        return RetryChoice::Retry;
    default:
        // Cancel, and a box that ended any other way: the program was told to end while it was up.
        return RetryChoice::Cancel;
    }
}

} // namespace vorlith
