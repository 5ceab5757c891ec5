#include "cli/console_window.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace vorlith {

ConsoleWindow::ConsoleWindow(std::string prompt_suffix, std::istream& answers, std::ostream& log,
                             std::ostream& questions)
    : prompt_suffix_(std::move(prompt_suffix)), answers_(answers), log_(log), questions_(questions) {}

void ConsoleWindow::append_line(const std::string& line) {
    // Not flushed line by line: a join of many small parts would spend a system call on each. A
    // terminal still shows each line at once; any other reader gets them before each question.
    log_ << line << '\n';
}

void ConsoleWindow::notice(const std::string& text) {
    log_ << std::flush;
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    questions_ << shown << "\n[Enter] OK " << std::flush;
    read_answer();
}

void ConsoleWindow::Handle_IOError(const std::string& failure_text, RetryChoice& choice) {
    log_ << std::flush;
    questions_ << failure_text << prompt_suffix_ << " [R]etry, [A]bort, [C]ancel? " << std::flush;
    const std::string answer = read_answer();
    if (answer == "r" || answer == "R")
        choice = RetryChoice::Retry;
    else if (answer == "a" || answer == "A")
        choice = RetryChoice::Abort;
    else
        choice = RetryChoice::Cancel;
}

std::string ConsoleWindow::read_answer() {
    std::string answer;
    if (!std::getline(answers_, answer)) {
        questions_ << '\n' << std::flush;
        return {};
    }
    if (!answer.empty() && answer.back() == '\r')
        answer.pop_back();
    return answer;
}

} // namespace vorlith
