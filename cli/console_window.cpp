#include "cli/console_window.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <optional>
#include <ostream>

namespace vorlith {

namespace {

// A typed line as an answer: without blanks around it, in small letters.
std::string answer_text(std::string line) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
    line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    return line;
}

// The answer a typed line gives: a word or its first letter, in any capitals, blanks around it
// ignored; an empty line cancels, as Enter does at the windows' prompt. Nothing for anything else.
std::optional<RetryChoice> answer_of(const std::string& typed) {
    const std::string line = answer_text(typed);
    if (line == "r" || line == "retry")
        return RetryChoice::Retry;
    if (line == "a" || line == "abort")
        return RetryChoice::Abort;
    if (line.empty() || line == "c" || line == "cancel")
        return RetryChoice::Cancel;
    return std::nullopt;
}

} // namespace

ConsoleWindow::ConsoleWindow(std::string prompt_suffix, std::istream& answers, std::ostream& log,
                             std::ostream& questions, bool flush_each_line)
    : prompt_suffix_(std::move(prompt_suffix)), answers_(answers), log_(log), questions_(questions),
      flush_each_line_(flush_each_line) {}

void ConsoleWindow::append_line(const std::string& line) {
    if (only_errors_ && line.rfind("Error: ", 0) != 0 && line.rfind("Warning: ", 0) != 0)
        return;
    if (progress_line_)
        progress_line_->clear();
    // Not flushed line by line: a join of many small parts would spend a system call on each. A
    // terminal still shows each line at once; any other reader gets them before each question.
    log_ << line << '\n';
    if (flush_each_line_)
        log_ << std::flush;
}

void ConsoleWindow::notice(const std::string& text) {
    before_question();
    log_ << std::flush;
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    questions_ << shown << "\n[Enter] OK " << std::flush;
    read_answer();
    if (progress_line_)
        progress_line_->after_question();
}

RetryChoice ConsoleWindow::failure_prompt(const std::string& failure_text) {
    before_question();
    log_ << std::flush;
    questions_ << failure_text << prompt_suffix_ << '\n';
    if (!reason_.empty())
        questions_ << reason_ << '\n';
    reason_.clear();
    for (;;) {
        questions_ << "[R]etry, [A]bort, [C]ancel? " << std::flush;
        if (const auto answer = answer_of(read_answer())) {
            if (progress_line_)
                progress_line_->after_question();
            return *answer;
        }
    }
}

bool ConsoleWindow::question(const std::string& text) {
    if (questions_answered_ == Questions::AnsweredYes)
        return true;
    before_question();
    log_ << std::flush;
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    questions_ << shown << '\n';
    if (questions_answered_ == Questions::AnsweredNo) {
        questions_ << "[Y]es, [N]o? no: the standard input is no terminal (--force answers yes)\n" << std::flush;
        return false;
    }
    for (;;) {
        questions_ << "[Y]es, [N]o? " << std::flush;
        const std::string line = answer_text(read_answer());
        if (line == "y" || line == "yes" || line.empty() || line == "n" || line == "no") {
            if (progress_line_)
                progress_line_->after_question();
            return line == "y" || line == "yes";
        }
    }
}

bool ConsoleWindow::progress(const Progress& where) {
    if (progress_line_)
        progress_line_->report(where);
    return true;
}

void ConsoleWindow::before_question() {
    if (progress_line_)
        progress_line_->clear();
}

// read_answer: the next line of the input, empty at its end.
std::string ConsoleWindow::read_answer() {
    std::string answer;
    if (!std::getline(answers_, answer)) {
        questions_ << '\n' << std::flush;
        return {};
    }
    return answer;
}

} // namespace vorlith
