#pragma once

#include "core/outcome.h"
#include "core/procedure_window.h"
#include "forms/batched_status_log.h"
#include "forms/progress_watch.h"
#include "forms/run_names.h"
#include "forms/work_window_view.h"

#include <chrono>
#include <functional>
#include <string>

namespace vorlith {

// The procedures' window for one run started from a work window: status lines, notices and
// questions go to the window, the failure prompt shows the failure text followed by the window's
// `prompt_suffix` and, on a line beneath, the system's reason (which names the file), and gives the
// window's answer, and a progress watch keeps a long run from looking dead (see ProgressWatch;
// `show_after` is its delay). Status lines reach the window in batches (see BatchedStatusLog), all
// of them before a notice, a prompt, a question or the run's end. `names` name the run in its
// progress window and when it is announced at its end (see end()).
class WorkWindowRun final : public ProcedureWindow {
public:
    using Clock = BatchedStatusLog::Clock;

    WorkWindowRun(WorkWindowView& window, std::string prompt_suffix,
                  std::chrono::milliseconds show_after = std::chrono::seconds(1),
                  std::function<Clock::time_point()> now = Clock::now);
    WorkWindowRun(WorkWindowView& window, std::string prompt_suffix, RunNames names,
                  std::chrono::milliseconds show_after = std::chrono::seconds(1),
                  std::function<Clock::time_point()> now = Clock::now);
    // The lines still waiting go to the window.
    ~WorkWindowRun() override;

    void clear_log() override { log_.clear(); }
    void append_line(const std::string& line) override;
    void notice(const std::string& text) override;
    RetryChoice failure_prompt(const std::string& failure_text) override;
    void failure_reason(const std::string& reason) override { reason_ = reason; }
    bool question(const std::string& text) override;
    bool progress(const Progress& where) override;

    // end: the run has ended with `outcome`. A run given up at a failure prompt writes no line after
    // it; its last line is then added here: "Abandoned: " and the reason shown with the prompt. A
    // long run leaves the taskbar clear or showing its failure, and is announced, with its last
    // status line, to a user who is not looking.
    void end(Outcome outcome);

private:
    WorkWindowView& window_;
    std::string prompt_suffix_;
    RunNames names_;
    std::string last_line_;
    BatchedStatusLog log_;
    ProgressWatch watch_;
    std::string reason_;       // for the next prompt
    std::string last_failure_; // what the last prompt was about, until a line follows it
};

} // namespace vorlith
