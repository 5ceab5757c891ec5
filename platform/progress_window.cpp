/*
 * Wraps a work window for the length of a run: notices and failure questions pass through to it,
 * while progress reports open a dialog once the run has gone on long enough. Until then progress
 * only compares times. Afterwards each report also handles pending events, which is how a click on
 * Cancel gets in, and its return value tells the caller whether to go on.
 */
#include "platform/progress_window.h"

#include "platform/application_title.h"
#include "rules/names.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorlith {

namespace {

constexpr std::int64_t kRefreshMs = 250;
constexpr int kBarSteps = 1000;

} // namespace

class ProgressWindow final : public QDialog {
public:
    explicit ProgressWindow(QWidget* work_window) : QDialog(work_window) {
        setWindowTitle(application_title());
        // Events are handled in the middle of a run, so the work window must not accept input
        // meanwhile.
        setWindowModality(Qt::ApplicationModal);

        file_ = new QLabel(this);
        file_->setTextFormat(Qt::PlainText);
        file_->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
        bar_ = new QProgressBar(this);
        bar_->setRange(0, kBarSteps);
        figures_ = new QLabel(this);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        // Keeps Enter from pressing Cancel while the focus is elsewhere in the dialog.
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &ProgressWindow::reject);

        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(cancel);
        auto* column = new QVBoxLayout(this);
        column->addWidget(file_);
        column->addWidget(bar_);
        column->addWidget(figures_);
        column->addLayout(row);
    }

    bool cancelled() const { return cancelled_; }

    // Esc, the close box and Cancel all come here; the window stays until the run has ended.
    void reject() override { cancelled_ = true; }

    void show_figures(const Progress& where, std::int64_t bytes_per_second) {
        file_->setText(QString::fromStdString(where.file_name));
        // Bytes done may exceed the expected count, so they are capped: 300 of 1200 gives step
        // 250, and 1500 of 1200 gives 1000. With nothing expected, the empty range shows a busy
        // bar and avoids dividing by zero.
        if (where.bytes_expected > 0)
            bar_->setValue(
                static_cast<int>(std::min(where.bytes_done, where.bytes_expected) * kBarSteps / where.bytes_expected));
        else
            bar_->setRange(0, 0);
        figures_->setText(QStringLiteral("%1 of %2 K bytes, %3 K bytes per second")
                              .arg(k_figure(where.bytes_done))
                              .arg(k_figure(where.bytes_expected))
                              .arg(k_figure(bytes_per_second)));
    }

private:
    QLabel* file_;
    QProgressBar* bar_;
    QLabel* figures_;
    bool cancelled_ = false;
};

ProgressWatch::ProgressWatch(ProcedureWindow& window, QWidget* work_window, std::chrono::milliseconds show_after)
    : window_(window), work_window_(work_window), show_after_(show_after) {
    running_.start();
}

// Stands after ProgressWindow, whose complete type is needed to delete the dialog.
ProgressWatch::~ProgressWatch() = default;

void ProgressWatch::notice(const std::string& text) {
    window_.notice(text);
    after_question();
}

void ProgressWatch::Handle_IOError(const std::string& failure_text, RetryChoice& choice) {
    window_.Handle_IOError(failure_text, choice);
    after_question();
}

// The time a user takes to answer does not count towards the delay. Once the dialog is up, the
// delay no longer matters.
void ProgressWatch::after_question() {
    if (!shown_)
        running_.restart();
}

bool ProgressWatch::progress(const Progress& where) {
    if (!shown_) {
        if (running_.elapsed() < show_after_.count())
            return true;
        shown_ = std::make_unique<ProgressWindow>(work_window_);
        // No interval has been measured yet, so the first rate is 0.
        shown_->show_figures(where, 0);
        shown_->show();
        refreshed_.start();
        bytes_at_refresh_ = where.bytes_done;
    } else if (refreshed_.elapsed() >= kRefreshMs) {
        // At least 250 ms have passed, so the division is never by zero. The rate covers this
        // interval only: 1000000 bytes in 250 ms give 4000000 per second.
        const std::int64_t ms = refreshed_.restart();
        shown_->show_figures(where, (where.bytes_done - bytes_at_refresh_) * 1000 / ms);
        bytes_at_refresh_ = where.bytes_done;
    }
    // Without this the dialog would neither repaint nor notice Cancel, because the run occupies
    // the thread.
    QCoreApplication::processEvents();
    return !shown_->cancelled();
}

} // namespace vorlith
