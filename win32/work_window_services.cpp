/*
 * Gives a work window's logic its log, boxes, file dialog, help and progress window. Texts for the
 * log and the message boxes arrive as UTF-8 and pass through shown_text. The log's text is kept in
 * the status control alone, so appending asks that control for its present length. The file dialog
 * and the progress window are given the form's handle.
 */
#include "win32/work_window_services.h"

#include "win32/failure_prompt_box.h"
#include "win32/form_window.h"
#include "win32/help_request.h"
#include "win32/notice_box.h"
#include "win32/open_dialog.h"
#include "win32/progress_window.h"
#include "win32/question_box.h"
#include "win32/window_text.h"

namespace vorlith::win32 {

WorkWindowServices::WorkWindowServices(FormWindow& form, HWND status_log, HelpSystem& help, TaskbarShell& taskbar)
    : form_(form), status_log_(status_log), help_(help), taskbar_button_(form.handle(), taskbar) {}

void WorkWindowServices::clear_log() {
    set_window_text(status_log_, L"");
}

void WorkWindowServices::append_line(const std::string& line) {
    append_lines({line});
}

// The lines in one replacement of the empty selection at the end: the field lays out and scrolls once.
void WorkWindowServices::append_lines(const std::vector<std::string>& lines) {
    // Measured once, before anything is added: it is both the place of insertion and the test for
    // an empty log.
    const int end = ::GetWindowTextLengthW(status_log_);
    std::wstring added;
    // The break goes before a line, not after it, so the log doesn't end in an empty one. Adding b
    // and c to a log holding a inserts break, b, break, c; in an empty log the first break is left
    // out.
    for (std::size_t i = 0; i < lines.size(); ++i)
        added += (end > 0 || i > 0 ? L"\r\n" : L"") + shown_text(lines[i]);
    ::SendMessageW(status_log_, EM_SETSEL, end, end);
    ::SendMessageW(status_log_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
}

void WorkWindowServices::notice(const std::string& text) {
    show_notice(shown_text(text));
}

RetryChoice WorkWindowServices::failure_prompt(const std::string& message) {
    return show_failure_prompt_box(shown_text(message));
}

bool WorkWindowServices::question(const std::string& text) {
    return show_question_box(shown_text(text));
}

std::optional<std::string> WorkWindowServices::choose_file(const OpenDialogSettings& settings) {
    return win32::choose_file(form_.handle(), settings);
}

void WorkWindowServices::open_help(const std::string& topic) {
    open_help_at_topic(topic, help_);
}

void WorkWindowServices::close() {
    form_.end_modal();
}

std::unique_ptr<ProgressView> WorkWindowServices::open_progress(std::function<void()> cancel) {
    return open_progress_window(form_.handle(), std::move(cancel));
}

} // namespace vorlith::win32
