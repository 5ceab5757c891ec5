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

void ask_failure_prompt(const std::string& failure_text, const char* prompt_suffix, RetryChoice& choice) {
    switch (show_failure_prompt_box(QString::fromStdString(failure_text + prompt_suffix))) {
    case PromptAnswer::Cancel:
        choice = RetryChoice::Cancel;
        break;
    case PromptAnswer::Abort:
        choice = RetryChoice::Abort;
        break;
    case PromptAnswer::Retry:
        choice = RetryChoice::Retry;
        break;
    }
}

} // namespace vorlith
