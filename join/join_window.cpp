#include "join/join_window.h"

#include "ui_join_window.h"

#include "join/join_procedure.h"
#include "platform/exit_event.h"
#include "platform/outer_size.h"
#include "platform/failure_prompt_box.h"
#include "platform/notice_box.h"
#include "platform/progress_window.h"
#include "shell/help_request.h"

#include <optional>

namespace vorlith {

namespace {

OpenDialogSettings open_dialog_settings() {
    OpenDialogSettings settings;
    settings.file_types = {{QStringLiteral("Part 1 files"), QStringLiteral("*.1")},
                           {QStringLiteral("All files"), QStringLiteral("*.*")}};
    settings.default_extension = QStringLiteral("1");
    settings.file_must_exist = true;
    return settings;
}

std::string text_of(const QLineEdit* field) {
    return field->text().toStdString();
}

// The extension rule's reading of the extension field, the same for both handlers that apply it:
// a blank field is refused with a notice; otherwise one leading dot is dropped and the field is
// given the rest. Returns the output name's new extension ("." and the field's text), or nothing
// when the field was blank.
std::optional<std::string> take_extension(QLineEdit* field) {
    QString extension = field->text();
    if (extension.isEmpty()) {
        show_notice(QStringLiteral("Error: you can't specify a blank extension."));
        return std::nullopt;
    }
    if (extension.startsWith(QLatin1Char('.'))) {
        extension.remove(0, 1);
        field->setText(extension);
    }
    return "." + extension.toStdString();
}

// The extension rule's writing: `name` with its last extension replaced by `extension`, or with
// `extension` appended where it has none, into the output field.
void set_output_name(QLineEdit* output_field, const std::string& name, const std::string& extension) {
    output_field->setText(QString::fromStdString(replace_extension(name, extension)));
}

} // namespace

TForm2::TForm2(std::unique_ptr<OpenDialog> open_dialog, HelpSystem& help)
    : ui(std::make_unique<Ui::TForm2>()), OpenDialog1(std::move(open_dialog)), help_(help) {
    ui->setupUi(this);
    keep_outer_size(*this);
    if (!OpenDialog1)
        OpenDialog1 = std::make_unique<FileOpenDialog>(this, open_dialog_settings());

    connect(ui->Join_button, &QPushButton::clicked, this, &TForm2::Join_buttonClick);
    connect(ui->browse_button, &QPushButton::clicked, this, &TForm2::browse_buttonClick);
    connect(ui->change_extension_button, &QPushButton::clicked, this, &TForm2::change_extension_buttonClick);
    // The Cancel button's modal result: it closes the window, as the close box does.
    connect(ui->Cancel_button, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->MainMain1, &QAction::triggered, this, &TForm2::MainMenu1Click);
    connect(ui->Help1, &QAction::triggered, this, &TForm2::Help1Click);
    connect(new ExitEvent(ui->Part1filename), &ExitEvent::exited, this, &TForm2::Part1filenameExit);
    // The layout stores the tab order as a ring; where the ring starts, the focus starts.
    ui->browse_button->setFocus();
}

TForm2::~TForm2() = default;

void TForm2::clear_log() {
    ui->Status_Memo->clear();
}

void TForm2::append_line(const std::string& line) {
    ui->Status_Memo->appendPlainText(QString::fromStdString(line));
}

void TForm2::notice(const std::string& text) {
    show_notice(QString::fromStdString(text));
}

void TForm2::Handle_IOError(const std::string& failure_text, RetryChoice& choice) {
    choice = ask_failure_prompt(failure_text, kJoinPromptSuffix);
}

void TForm2::browse_buttonClick() {
    if (const auto chosen = OpenDialog1->execute(QStringLiteral("*.*")))
        ui->Part1filename->setText(*chosen);
}

void TForm2::Part1filenameExit() {
    const auto extension = take_extension(ui->extension);
    if (!extension)
        return;
    const QString part1 = ui->Part1filename->text();
    if (part1 == QLatin1String("Part 1 filename")) {
        show_notice(QStringLiteral("Error: You need to enter a part 1 filename.\rHint, use the \"Browse\" button."));
        return;
    }
    set_output_name(ui->output_filename, part1.toStdString(), *extension);
}

void TForm2::Join_buttonClick() {
    ProgressWatch watched(*this, this);
    run_join(watched, {text_of(ui->Part1filename), text_of(ui->output_filename)});
}

void TForm2::MainMenu1Click() {
    close();
}

void TForm2::Help1Click() {
    open_help_at_topic(QStringLiteral("Title"), help_);
}

void TForm2::change_extension_buttonClick() {
    if (const auto extension = take_extension(ui->extension))
        set_output_name(ui->output_filename, text_of(ui->output_filename), *extension);
}

} // namespace vorlith
