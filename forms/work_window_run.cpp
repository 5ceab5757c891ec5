#include "forms/work_window_run.h"

namespace vorlith {

WorkWindowRun::WorkWindowRun(WorkWindowView& window, std::string prompt_suffix, std::chrono::milliseconds show_after)
    : window_(window), prompt_suffix_(std::move(prompt_suffix)), watch_(window, show_after) {}

void WorkWindowRun::notice(const std::string& text) {
    window_.notice(text);
    watch_.after_question();
}

RetryChoice WorkWindowRun::failure_prompt(const std::string& failure_text) {
    const RetryChoice answer = window_.failure_prompt(failure_text + prompt_suffix_);
    watch_.after_question();
    return answer;
}

} // namespace vorlith
