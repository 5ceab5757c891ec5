/*
 * Carries the requests of a work window's logic to Qt, turning std::string into QString where Qt
 * needs it, and hands the answers of the boxes and the file dialog back as they come. The window,
 * log, dialog and help system are held by reference and must outlive this object.
 */
#include "qt/work_window_services.h"

#include "qt/failure_prompt_box.h"
#include "qt/help_request.h"
#include "qt/notice_box.h"
#include "qt/progress_window.h"
#include "qt/question_box.h"

#include <QPlainTextEdit>
#include <QWidget>

namespace vorlith {

void WorkWindowServices::clear_log() {
    status_log_.clear();
}

void WorkWindowServices::append_line(const std::string& line) {
    // Plain text, so markup in a line is shown as it stands.
    status_log_.appendPlainText(QString::fromStdString(line));
}

// One paragraph a line, appended in one go: one layout of the new lines and one scroll.
void WorkWindowServices::append_lines(const std::vector<std::string>& lines) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        shown.append(QString::fromStdString(line));
    status_log_.appendPlainText(shown.join(QLatin1Char('\n')));
}

void WorkWindowServices::notice(const std::string& text) {
    show_notice(QString::fromStdString(text));
}

RetryChoice WorkWindowServices::failure_prompt(const std::string& message) {
    return show_failure_prompt_box(QString::fromStdString(message));
}

bool WorkWindowServices::question(const std::string& text) {
    return show_question_box(QString::fromStdString(text));
}

std::optional<std::string> WorkWindowServices::choose_file(const OpenDialogSettings& settings) {
    return dialog_.execute(settings);
}

void WorkWindowServices::open_help(const std::string& topic) {
    open_help_at_topic(QString::fromStdString(topic), help_);
}

void WorkWindowServices::close() {
    // Sends the window a close event, as its close box does.
    window_.close();
}

std::unique_ptr<ProgressView> WorkWindowServices::open_progress(std::function<void()> cancel) {
    // The work window becomes the dialog's parent, but the returned pointer owns it, so the caller
    // must release it before the window is destroyed.
    return open_progress_window(&window_, std::move(cancel));
}

} // namespace vorlith
