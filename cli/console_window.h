#pragma once

#include "rules/procedure_window.h"

#include <iosfwd>
#include <string>

namespace vorlith {

// The procedures' window on a terminal: status lines on one stream; notices and failure prompts
// on another, answered by a line each from the input.
class ConsoleWindow final : public ProcedureWindow {
public:
    ConsoleWindow(std::string prompt_suffix, std::istream& answers, std::ostream& log, std::ostream& questions);

    void clear_log() override {}
    void append_line(const std::string& line) override;
    // Shows the text, its carriage returns as line breaks, and waits for a line; end of input is OK.
    void notice(const std::string& text) override;
    // "r" or "R" retries, "a" or "A" aborts; anything else, or the end of input, cancels.
    void Handle_IOError(const std::string& failure_text, RetryChoice& choice) override;

private:
    std::string read_answer();

    std::string prompt_suffix_;
    std::istream& answers_;
    std::ostream& log_;
    std::ostream& questions_;
};

} // namespace vorlith
