#include "forms/work_window_run.h"

namespace vorlith {

WorkWindowRun::WorkWindowRun(WorkWindowView& window, std::string prompt_suffix, std::chrono::milliseconds show_after)
    : WorkWindowRun(window, std::move(prompt_suffix), RunNames{}, show_after) {}

WorkWindowRun::WorkWindowRun(WorkWindowView& window, std::string prompt_suffix, RunNames names,
                             std::chrono::milliseconds show_after)
    : window_(window), prompt_suffix_(std::move(prompt_suffix)), names_(std::move(names)),
      watch_(window, names_.title, show_after) {}

void WorkWindowRun::append_line(const std::string& line) {
    last_line_ = line;
    window_.append_line(line);
}

void WorkWindowRun::notice(const std::string& text) {
    watch_.before_question();
    window_.notice(text);
    watch_.after_question();
}

RetryChoice WorkWindowRun::failure_prompt(const std::string& failure_text) {
    watch_.before_question();
    const RetryChoice answer = window_.failure_prompt(failure_text + prompt_suffix_);
    watch_.after_question();
    return answer;
}

void WorkWindowRun::end(Outcome outcome) {
    const bool finished = outcome == Outcome::Finished;
    const std::string& summary = finished                     ? names_.finished
                                 : outcome == Outcome::Warned ? names_.warned
                                                              : names_.stopped;
    watch_.ended({!finished, summary, last_line_});
}

} // namespace vorlith
