#pragma once

#include "forms/work_window_view.h"
#include "win32/help_system.h"
#include "win32/taskbar_button.h"

#include <windows.h>

namespace vorlith::win32 {

class FormWindow;

// What a Windows work window offers its logic, the same for the split and the join window: the
// multi-line field `status_log` as the status log, the notice, failure prompt and question boxes, the
// system's file-open dialog, the help request through `help`, closing `form` with the modal result
// cancel, and the progress window over it, with the window's taskbar button driven through
// `taskbar`.
class WorkWindowServices final : public WorkWindowView {
public:
    WorkWindowServices(FormWindow& form, HWND status_log, HelpSystem& help,
                       TaskbarShell& taskbar = system_taskbar_shell());

    void clear_log() override;
    void append_line(const std::string& line) override;
    void append_lines(const std::vector<std::string>& lines) override;
    void notice(const std::string& text) override;
    RetryChoice failure_prompt(const std::string& message) override;
    bool question(const std::string& text) override;
    std::optional<std::string> choose_file(const OpenDialogSettings& settings) override;
    void open_help(const std::string& topic) override;
    void close() override;
    std::unique_ptr<ProgressView> open_progress(std::function<void()> cancel) override;
    TaskbarView& taskbar() override { return taskbar_button_; }

private:
    FormWindow& form_;
    HWND status_log_;
    HelpSystem& help_;
    TaskbarButton taskbar_button_;
};

} // namespace vorlith::win32
