#include "forms/work_window_run.h"

namespace vorlith {

WorkWindowRun::WorkWindowRun(WorkWindowView& window, std::string prompt_suffix, std::chrono::milliseconds show_after)
    : window_(window), prompt_suffix_(std::move(prompt_suffix)), watch_(window, show_after) {}

void WorkWindowRun::notice(const std::string& text) {
    window_.notice(text);
    watch_.after_question();
}

void WorkWindowRun::Handle_IOError(const std::string& failure_text, RetryChoice& choice) {
    switch (window_.failure_prompt(failure_text + prompt_suffix_)) {
    case PromptAnswer::Abort:
        choice = RetryChoice::Abort;
        break;
    case PromptAnswer::Retry:
        choice = RetryChoice::Retry;
        break;
    default:
        // Cancel, and a box that ended any other way: the program was told to end while it was up.
        choice = RetryChoice::Cancel;
        break;
    }
    watch_.after_question();
}

} // namespace vorlith
