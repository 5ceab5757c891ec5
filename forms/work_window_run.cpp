/*
 * Stands between a running procedure and its work window, passing status lines through a batching
 * log and telling the progress watch when a modal box opens and closes. Waiting lines are handed
 * over before a box opens, so the user answers with the log up to date. A reason from
 * failure_reason is used by the next prompt, which remembers it until a line is appended or end()
 * closes the run.
 */
#include "forms/work_window_run.h"

#include "core/error_text.h"

namespace vorlith {

namespace {

// How often a run's status lines reach the window: a few times a second.
constexpr std::chrono::milliseconds kLogBatches(250);

} // namespace

WorkWindowRun::WorkWindowRun(WorkWindowView& window, std::string prompt_suffix, std::chrono::milliseconds show_after,
                             std::function<Clock::time_point()> now)
    : WorkWindowRun(window, std::move(prompt_suffix), RunNames{}, show_after, std::move(now)) {}

// Both the log and the watch need the clock, so `now` is copied to each. The watch takes its title
// from names_, which is declared, and so initialised, before it.
WorkWindowRun::WorkWindowRun(WorkWindowView& window, std::string prompt_suffix, RunNames names,
                             std::chrono::milliseconds show_after, std::function<Clock::time_point()> now)
    : window_(window), prompt_suffix_(std::move(prompt_suffix)), names_(std::move(names)),
      log_(window, kLogBatches, now), watch_(window, names_.title, show_after, now) {}

WorkWindowRun::~WorkWindowRun() {
    try {
        log_.hand_over();
    } catch (...) {
        // Nothing may leave a destructor; a status log that cannot take more text (no memory
        // left) keeps what it has.
    }
}

bool WorkWindowRun::progress(const Progress& where) {
    log_.hand_over_if_due();
    return watch_.progress(where);
}

void WorkWindowRun::append_line(const std::string& line) {
    // A line after a prompt shows that the run went on, so the prompt's failure no longer explains
    // how it ends.
    last_failure_.clear();
    last_line_ = line;
    log_.append(line);
}

void WorkWindowRun::notice(const std::string& text) {
    log_.hand_over();
    watch_.before_question();
    window_.notice(text);
    watch_.after_question();
}

RetryChoice WorkWindowRun::failure_prompt(const std::string& failure_text) {
    log_.hand_over();
    std::string message = failure_text + prompt_suffix_;
    if (!reason_.empty())
        message += "\r" + reason_;
    last_failure_ = reason_.empty() ? failure_text : reason_;
    // Used once: a later prompt without a reason of its own must not show this one.
    reason_.clear();
    watch_.before_question();
    const RetryChoice answer = window_.failure_prompt(message);
    watch_.after_question();
    return answer;
}

bool WorkWindowRun::question(const std::string& text) {
    log_.hand_over();
    watch_.before_question();
    const bool yes = window_.question(text);
    watch_.after_question();
    return yes;
}

void WorkWindowRun::end(Outcome outcome) {
    if (outcome == Outcome::Abandoned && !last_failure_.empty()) {
        last_line_ = "Abandoned: " + error_box_text(last_failure_);
        log_.append(last_line_);
    }
    last_failure_.clear();
    log_.hand_over();
    const bool finished = outcome == Outcome::Finished;
    const std::string& summary = finished                     ? names_.finished
                                 : outcome == Outcome::Warned ? names_.warned
                                                              : names_.stopped;
    // A run that ended with a warning counts as failed here, as its result may be wrong.
    watch_.ended({!finished, summary, last_line_});
}

} // namespace vorlith
