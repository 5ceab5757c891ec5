#pragma once

#include "rules/procedure_window.h"

#include <QElapsedTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace vorlith {

class ProgressWindow;

// Stands between a procedure and its work window for one run and keeps a long run from looking
// dead. Status lines, notices and failure prompts pass through to the window. Once the run has gone
// on for `show_after` (time spent waiting for the user's answers not counted), a modal progress
// window shows the part at work, a bar of the bytes done and the rate. From then on, after every
// transfer, the window system may repaint and serve the progress window, and nothing else: the
// progress window blocks input to every other window, so no handler of the program runs. Its
// Cancel button (or Esc, or its close box) abandons the run at the next transfer, as Abort at a
// failure prompt would. The progress window goes when this object goes.
class ProgressWatch final : public ProcedureWindow {
public:
    ProgressWatch(ProcedureWindow& window, QWidget* work_window,
                  std::chrono::milliseconds show_after = std::chrono::seconds(1));
    ~ProgressWatch() override;

    void clear_log() override { window_.clear_log(); }
    void append_line(const std::string& line) override { window_.append_line(line); }
    void notice(const std::string& text) override;
    void Handle_IOError(const std::string& failure_text, RetryChoice& choice) override;
    bool progress(const Progress& where) override;

private:
    void after_question();

    ProcedureWindow& window_;
    QWidget* work_window_;
    std::chrono::milliseconds show_after_;
    QElapsedTimer running_;   // since the start, or since the last answer while nothing is shown
    QElapsedTimer refreshed_; // since the progress window last showed new figures
    std::int64_t bytes_at_refresh_ = 0;
    std::unique_ptr<ProgressWindow> shown_;
};

} // namespace vorlith
