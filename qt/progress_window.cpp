#include "qt/progress_window.h"

#include "qt/application_title.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorlith {

namespace {

constexpr int kBarSteps = 1000;

class ProgressWindow final : public QDialog, public ProgressView {
public:
    ProgressWindow(QWidget* work_window, std::function<void()> cancel)
        : QDialog(work_window), cancel_(std::move(cancel)) {
        setWindowTitle(application_title());
        setWindowModality(Qt::ApplicationModal);

        part_ = new_label();
        part_->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
        bar_ = new QProgressBar(this);
        bar_->setRange(0, kBarSteps);
        // No label stands beside the bar; a screen reader names it by this.
        bar_->setAccessibleName(QStringLiteral("Progress"));
        amounts_ = new_label();
        pace_ = new_label();
        auto* cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
        cancel_button->setAutoDefault(false);
        connect(cancel_button, &QPushButton::clicked, this, &ProgressWindow::reject);

        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(cancel_button);
        auto* column = new QVBoxLayout(this);
        column->addWidget(part_);
        column->addWidget(bar_);
        column->addWidget(amounts_);
        column->addWidget(pace_);
        column->addLayout(row);
    }

    // Esc and Cancel come here; the window stays until the run has ended.
    void reject() override { cancel_(); }

    void show_figures(const ProgressFigures& figures) override {
        setWindowTitle(figures.title.empty() ? application_title() : QString::fromStdString(figures.title));
        part_->setText(QString::fromStdString(figures.part));
        if (figures.bar_permille) {
            bar_->setRange(0, kBarSteps);
            bar_->setValue(*figures.bar_permille);
        } else {
            bar_->setRange(0, 0);
        }
        amounts_->setText(QString::fromStdString(figures.amounts));
        pace_->setText(QString::fromStdString(figures.pace));
        if (!isVisible())
            show();
    }

    void serve() override { QCoreApplication::processEvents(); }

protected:
    // The close box, and the program told to end, which closes every window first: the run is
    // given up, and the window lets itself be closed, so that the end goes on.
    void closeEvent(QCloseEvent* event) override {
        cancel_();
        event->accept();
    }

private:
    QLabel* new_label() {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        return label;
    }

    std::function<void()> cancel_;
    QLabel* part_;
    QProgressBar* bar_;
    QLabel* amounts_;
    QLabel* pace_;
};

} // namespace

std::unique_ptr<ProgressView> open_progress_window(QWidget* work_window, std::function<void()> cancel) {
    return std::make_unique<ProgressWindow>(work_window, std::move(cancel));
}

} // namespace vorlith
