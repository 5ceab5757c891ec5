/*
 * Binds the join form's Qt widgets to the window logic: signals from buttons, menu entries and the
 * first field's exit are handed straight on to it. The logic reads and writes the fields through
 * text and set_text, which find the widget by its JoinField value.
 */
#include "join/join_window.h"

#include "ui_join_window.h"

#include "platform/exit_event.h"
#include "platform/outer_size.h"
#include "platform/stored_layout.h"

namespace vorlith {

// The members build on each other in declaration order: the services take the status memo and the
// dialog, and the logic takes the services, so the layout must be set up first.
TForm2::TForm2(std::unique_ptr<OpenDialog> open_dialog, HelpSystem& help)
    : ui(set_up_layout<Ui::TForm2>(this)),
      OpenDialog1(open_dialog ? std::move(open_dialog) : std::make_unique<FileOpenDialog>(this)),
      services_(*this, *ui->Status_Memo, *OpenDialog1, help), logic_(*this, services_, &recovery_) {
    keep_outer_size(*this);
    connect(ui->Join_button, &QPushButton::clicked, this, &TForm2::Join_buttonClick);
    connect(ui->browse_button, &QPushButton::clicked, this, &TForm2::browse_buttonClick);
    connect(ui->change_extension_button, &QPushButton::clicked, this, &TForm2::change_extension_buttonClick);
    // The Cancel button's modal result: it closes the window, as the close box does.
    connect(ui->Cancel_button, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->MainMain1, &QAction::triggered, this, &TForm2::MainMenu1Click);
    connect(ui->Help1, &QAction::triggered, this, &TForm2::Help1Click);
    // The field is the filter's parent object and deletes it, so no pointer is kept.
    connect(new ExitEvent(ui->Part1filename), &ExitEvent::exited, this, &TForm2::Part1filenameExit);
    // The layout stores the tab order as a ring; where the ring starts, the focus starts.
    ui->browse_button->setFocus();
}

// Defined here because the header only forward-declares Ui::TForm2, and unique_ptr needs the
// complete type to delete it.
TForm2::~TForm2() = default;

QLineEdit* TForm2::field(JoinField field) const {
    switch (field) {
    case JoinField::Part1filename:
        return ui->Part1filename;
    case JoinField::output_filename:
        return ui->output_filename;
    case JoinField::extension:
        break;
    }
    return ui->extension;
}

std::string TForm2::text(JoinField field) const {
    // The parameter hides the method of the same name, hence the explicit this.
    return this->field(field)->text().toStdString();
}

void TForm2::set_text(JoinField field, const std::string& text) {
    this->field(field)->setText(QString::fromStdString(text));
}

void TForm2::browse_buttonClick() {
    logic_.browse_buttonClick();
}

void TForm2::Part1filenameExit() {
    logic_.Part1filenameExit();
}

void TForm2::Join_buttonClick() {
    logic_.Join_buttonClick();
}

void TForm2::MainMenu1Click() {
    logic_.MainMenu1Click();
}

void TForm2::Help1Click() {
    logic_.Help1Click();
}

void TForm2::change_extension_buttonClick() {
    logic_.change_extension_buttonClick();
}

} // namespace vorlith
