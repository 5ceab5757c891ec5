#pragma once

#include "core/outcome.h"
#include "core/procedure_window.h"
#include "forms/progress_watch.h"
#include "forms/run_names.h"
#include "forms/work_window_view.h"

#include <chrono>
#include <string>

namespace vorlith {

// The procedures' window for one run started from a work window: status lines and notices go to
// the window, the failure prompt shows the failure text followed by the window's `prompt_suffix`
// and gives the window's answer, and a progress watch keeps a long run
// from looking dead (see ProgressWatch; `show_after` is its delay). `names` name the run in its
// progress window and when it is announced at its end (see end()).
class WorkWindowRun final : public ProcedureWindow {
public:
    WorkWindowRun(WorkWindowView& window, std::string prompt_suffix,
                  std::chrono::milliseconds show_after = std::chrono::seconds(1));
    WorkWindowRun(WorkWindowView& window, std::string prompt_suffix, RunNames names,
                  std::chrono::milliseconds show_after = std::chrono::seconds(1));

    void clear_log() override { window_.clear_log(); }
    void append_line(const std::string& line) override;
    void notice(const std::string& text) override;
    RetryChoice failure_prompt(const std::string& failure_text) override;
    bool progress(const Progress& where) override { return watch_.progress(where); }

    // end: the procedure has returned `outcome`. A long run leaves the taskbar clear or showing
    // its failure, and is announced, with its last status line, to a user who is not looking.
    void end(Outcome outcome);

private:
    WorkWindowView& window_;
    std::string prompt_suffix_;
    RunNames names_;
    std::string last_line_;
    ProgressWatch watch_;
};

} // namespace vorlith
