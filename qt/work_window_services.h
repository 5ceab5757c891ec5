#pragma once

#include "forms/work_window_view.h"
#include "qt/help_system.h"
#include "qt/launcher_entry.h"
#include "qt/open_dialog.h"

class QPlainTextEdit;
class QWidget;

namespace vorlith {

// What a Qt work window offers its logic, the same for the split and the join window: `status_log`
// as the status log, the notice, failure prompt and question boxes, `dialog` as its file-open
// dialog, the help request through `help`, closing `window`, and the progress window over it, with
// the program's launcher entry as its taskbar.
class WorkWindowServices final : public WorkWindowView {
public:
    WorkWindowServices(QWidget& window, QPlainTextEdit& status_log, OpenDialog& dialog, HelpSystem& help)
        : window_(window), status_log_(status_log), dialog_(dialog), help_(help) {}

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
    TaskbarView& taskbar() override { return launcher_entry_; }

private:
    QWidget& window_;
    QPlainTextEdit& status_log_;
    OpenDialog& dialog_;
    HelpSystem& help_;
    LauncherEntry launcher_entry_;
};

} // namespace vorlith
