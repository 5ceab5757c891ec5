#pragma once

#include "core/procedure_window.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vorlith::testing {

using Lines = std::vector<std::string>;

// A window double: records what a procedure shows, in order, and answers failure prompts from a
// script (Cancel once the script runs out) and questions from another (No once it runs out).
// `before_answer` runs before each prompt is answered, so a test can remove the cause of a failure
// as a user would.
class RecordingWindow : public ProcedureWindow {
public:
    std::vector<std::string> lines;   // the status log
    std::vector<std::string> events;  // "notice: ...", "prompt: ...", "question: ..." and "line: ..." in order
    std::vector<std::string> prompts; // failure texts asked
    std::vector<std::string> reasons; // the system's messages heard before them
    std::deque<RetryChoice> answers;
    std::deque<bool> yes_no; // answers to questions
    std::function<void(const std::string&)> before_answer;
    std::function<bool(const Progress&)> on_progress;
    std::function<void(const std::string&)> on_notice; // runs while a notice is shown, as a user would act

    void clear_log() override { lines.clear(); }
    void append_line(const std::string& line) override {
        lines.push_back(line);
        events.push_back("line: " + line);
    }
    void notice(const std::string& text) override {
        events.push_back("notice: " + text);
        if (on_notice)
            on_notice(text);
    }
    RetryChoice failure_prompt(const std::string& failure_text) override {
        prompts.push_back(failure_text);
        events.push_back("prompt: " + failure_text);
        if (before_answer)
            before_answer(failure_text);
        const RetryChoice answer = answers.empty() ? RetryChoice::Cancel : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    void failure_reason(const std::string& reason) override { reasons.push_back(reason); }
    bool question(const std::string& text) override {
        events.push_back("question: " + text);
        const bool yes = !yes_no.empty() && yes_no.front();
        if (!yes_no.empty())
            yes_no.pop_front();
        return yes;
    }
    bool progress(const Progress& where) override { return on_progress ? on_progress(where) : true; }
};

} // namespace vorlith::testing
