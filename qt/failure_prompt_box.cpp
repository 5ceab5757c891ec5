#include "qt/failure_prompt_box.h"

#include "qt/message_dialog.h"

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

} // namespace vorlith
