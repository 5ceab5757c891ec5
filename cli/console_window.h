#pragma once

#include "cli/progress_line.h"
#include "core/procedure_window.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace vorlith {

// The procedures' window on a terminal: status lines on one stream; notices, failure prompts and
// questions on another, answered by a line each from the input.
class ConsoleWindow final : public ProcedureWindow {
public:
    // How questions are answered: on the input, by a line; Yes without asking (a script that said
    // so beforehand); or No without asking (an input that is no terminal, such as a script's, is no
    // answer to a question that replaces a file). The last is where a window starts.
    enum class Questions { Asked, AnsweredYes, AnsweredNo };

    // `flush_each_line`: each status line is flushed as it is written (for an output whose buffer
    // would otherwise hold it back).
    ConsoleWindow(std::string prompt_suffix, std::istream& answers, std::ostream& log, std::ostream& questions,
                  bool flush_each_line = false);

    void clear_log() override {}
    void append_line(const std::string& line) override;
    // Shows the text, its carriage returns as line breaks, and waits for a line; end of input is OK.
    void notice(const std::string& text) override;
    // Shows the prompt's text on a line of its own, then the system's reason for the failure, then
    // asks for an answer: retry, abort or cancel, or their first letters, in any capitals and with
    // blanks around them. An empty line, like Enter in the windows, and the end of the input
    // cancel; anything else asks again.
    RetryChoice failure_prompt(const std::string& failure_text) override;
    void failure_reason(const std::string& reason) override { reason_ = reason; }
    // Shows the text, its carriage returns as line breaks, then asks yes or no, as `questions` says:
    // "yes", "no" or their first letters, in any capitals and with blanks around them; an empty
    // line, like Enter in the windows, and the end of the input answer No; anything else asks again.
    bool question(const std::string& text) override;
    void answer_questions(Questions how) { questions_answered_ = how; }
    bool progress(const Progress& where) override;

    // show_progress: the run's progress is shown on `line`, which goes away before each status
    // line, notice and prompt, and for good when this window goes.
    void show_progress(std::unique_ptr<ProgressLine> line) { progress_line_ = std::move(line); }
    // keep_only_errors: status lines other than errors ("Error: ...") and warnings ("Warning:
    // ...") are left out; notices and prompts are still shown.
    void keep_only_errors() { only_errors_ = true; }

private:
    std::string read_answer();
    // before_question: the progress line goes while a notice or prompt waits.
    void before_question();

    std::string prompt_suffix_;
    std::istream& answers_;
    std::ostream& log_;
    std::ostream& questions_;
    std::string reason_; // for the next prompt
    bool flush_each_line_;
    bool only_errors_ = false;
    std::unique_ptr<ProgressLine> progress_line_;
    Questions questions_answered_ = Questions::AnsweredNo;
};

} // namespace vorlith
