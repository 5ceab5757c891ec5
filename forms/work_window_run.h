#pragma once

#include "core/procedure_window.h"
#include "forms/batched_status_log.h"
#include "forms/progress_watch.h"
#include "forms/work_window_view.h"

#include <chrono>
#include <string>

namespace vorlith {

// The procedures' window for one run started from a work window: status lines and notices go to
// the window, the failure prompt shows the failure text followed by the window's `prompt_suffix`
// and gives the window's answer, and a progress watch keeps a long run
// from looking dead (see ProgressWatch; `show_after` is its delay). Status lines reach the window
// in batches (see BatchedStatusLog), all of them before a notice, a failure prompt or the run's end.
class WorkWindowRun final : public ProcedureWindow {
public:
    WorkWindowRun(WorkWindowView& window, std::string prompt_suffix,
                  std::chrono::milliseconds show_after = std::chrono::seconds(1),
                  std::function<BatchedStatusLog::Clock::time_point()> now = BatchedStatusLog::Clock::now);
    // The lines still waiting go to the window.
    ~WorkWindowRun() override;

    void clear_log() override { log_.clear(); }
    void append_line(const std::string& line) override { log_.append(line); }
    void notice(const std::string& text) override;
    RetryChoice failure_prompt(const std::string& failure_text) override;
    bool progress(const Progress& where) override;

private:
    WorkWindowView& window_;
    std::string prompt_suffix_;
    BatchedStatusLog log_;
    ProgressWatch watch_;
};

} // namespace vorlith
