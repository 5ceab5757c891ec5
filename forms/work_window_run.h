#pragma once

#include "core/procedure_window.h"
#include "forms/progress_watch.h"
#include "forms/work_window_view.h"

#include <chrono>
#include <string>

namespace vorlith {

// The procedures' window for one run started from a work window: status lines and notices go to
// the window, the failure prompt shows the failure text followed by the window's `prompt_suffix`
// and gives the window's answer, and a progress watch keeps a long run
// from looking dead (see ProgressWatch; `show_after` is its delay).
class WorkWindowRun final : public ProcedureWindow {
public:
    WorkWindowRun(WorkWindowView& window, std::string prompt_suffix,
                  std::chrono::milliseconds show_after = std::chrono::seconds(1));

    void clear_log() override { window_.clear_log(); }
    void append_line(const std::string& line) override { window_.append_line(line); }
    void notice(const std::string& text) override;
    RetryChoice failure_prompt(const std::string& failure_text) override;
    bool progress(const Progress& where) override { return watch_.progress(where); }

private:
    WorkWindowView& window_;
    std::string prompt_suffix_;
    ProgressWatch watch_;
};

} // namespace vorlith
