#include "split/split_window.h"

#include "ui_split_window.h"

#include "platform/exit_event.h"
#include "platform/outer_size.h"
#include "platform/failure_prompt_box.h"
#include "platform/notice_box.h"
#include "platform/progress_window.h"
#include "shell/help_request.h"
#include "split/split_procedure.h"

namespace vorlith {

namespace {

OpenDialogSettings open_dialog_settings() {
    OpenDialogSettings settings;
    settings.file_types = {{QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}};
    return settings;
}

std::string text_of(const QLineEdit* field) {
    return field->text().toStdString();
}

} // namespace

TForm1::TForm1(std::unique_ptr<OpenDialog> open_dialog, HelpSystem& help)
    : ui(std::make_unique<Ui::TForm1>()), OpenDialog1(std::move(open_dialog)), help_(help) {
    ui->setupUi(this);
    keep_outer_size(*this);
    if (!OpenDialog1)
        OpenDialog1 = std::make_unique<FileOpenDialog>(this, open_dialog_settings());

    connect(ui->Start, &QPushButton::clicked, this, &TForm1::StartClick);
    connect(ui->Browse, &QPushButton::clicked, this, &TForm1::BrowseClick);
    // The Cancel button's modal result: it closes the window, as the close box does.
    connect(ui->cancel_button, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->MainMenu2, &QAction::triggered, this, &TForm1::MainMenu2Click);
    connect(ui->Help1, &QAction::triggered, this, &TForm1::Help1Click);
    connect(new ExitEvent(ui->Input_filename), &ExitEvent::exited, this, &TForm1::Input_filenameExit);
    // The layout stores the tab order as a ring; where the ring starts, the focus starts.
    ui->Browse->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::clear_log() {
    ui->Status_memo->clear();
}

void TForm1::append_line(const std::string& line) {
    ui->Status_memo->appendPlainText(QString::fromStdString(line));
}

void TForm1::notice(const std::string& text) {
    show_notice(QString::fromStdString(text));
}

void TForm1::Handle_IOError(const std::string& failure_text, RetryChoice& choice) {
    choice = ask_failure_prompt(failure_text, kSplitPromptSuffix);
}

void TForm1::StartClick() {
    ProgressWatch watched(*this, this);
    run_split(watched, {text_of(ui->Input_filename), text_of(ui->Output_filename), text_of(ui->How_many_blocks)});
}

void TForm1::Help1Click() {
    open_help_at_topic(QStringLiteral("Title"), help_);
}

void TForm1::BrowseClick() {
    if (const auto chosen = OpenDialog1->execute(QStringLiteral("*.*")))
        ui->Input_filename->setText(*chosen);
}

void TForm1::Input_filenameExit() {
    const QString input = ui->Input_filename->text();
    if (input == QLatin1String("Input filename"))
        return;
    ui->Output_filename->setText(QString::fromStdString(replace_extension(input.toStdString(), "")));
}

void TForm1::MainMenu2Click() {
    close();
}

} // namespace vorlith
