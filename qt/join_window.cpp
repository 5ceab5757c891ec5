/*
 * Connects the controls of the join window to JoinWindowLogic and gives that logic access to the
 * three text fields. User actions go from a signal to a logic handler, which reads and writes the
 * fields through text and set_text.
 */
#include "qt/join_window.h"

#include "ui_join_window.h"

#include "qt/exit_event.h"
#include "qt/file_drop.h"
#include "qt/outer_size.h"
#include "qt/stored_layout.h"

namespace vorlith {

// The members are built in the order the class declares them: services_ needs the log control from
// ui and the dialog held by open_dialog_, and logic_ takes services_ and the address of recovery_.
// After the move the parameter is empty, so only the member may be used.
JoinWindow::JoinWindow(std::unique_ptr<OpenDialog> open_dialog, HelpSystem& help)
    : ui(set_up_layout<Ui::JoinWindow>(this)),
      open_dialog_(open_dialog ? std::move(open_dialog) : std::make_unique<FileOpenDialog>(this)),
      services_(*this, *ui->Status_Memo, *open_dialog_, help), logic_(*this, services_, &recovery_) {
    keep_outer_size(*this);
    connect(ui->Join_button, &QPushButton::clicked, this, [this] { logic_.start_join(); });
    connect(ui->browse_button, &QPushButton::clicked, this, [this] { logic_.browse_for_first_part(); });
    connect(ui->change_extension_button, &QPushButton::clicked, this, [this] { logic_.change_extension(); });
    // The Cancel button's modal result: it closes the window, as the close box does.
    connect(ui->Cancel_button, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->MainMain1, &QAction::triggered, this, [this] { logic_.close_window(); });
    connect(ui->Help1, &QAction::triggered, this, [this] { logic_.show_help(); });
    connect(new ExitEvent(ui->Part1filename), &ExitEvent::exited, this, [this] { logic_.suggest_output_name(); });
    take_file_drops(*this, [this](const std::vector<DroppedItem>& items) { logic_.take_drop(items); });
    // The layout stores the tab order as a ring; where the ring starts, the focus starts.
    ui->browse_button->setFocus();
}

// Defined here because the unique_ptr needs the complete Ui::JoinWindow to delete it.
JoinWindow::~JoinWindow() = default;

QLineEdit* JoinWindow::field(JoinField field) const {
    switch (field) {
    case JoinField::Part1filename:
        return ui->Part1filename;
    case JoinField::output_filename:
        return ui->output_filename;
    case JoinField::extension:
        // Leaves the switch for the return below, so the function returns a field on every path
        // without a default label.
        break;
    }
    return ui->extension;
}

std::string JoinWindow::text(JoinField field) const {
    // The parameter hides the method of the same name, hence this->.
    return this->field(field)->text().toStdString();
}

void JoinWindow::set_text(JoinField field, const std::string& text) {
    this->field(field)->setText(QString::fromStdString(text));
}

} // namespace vorlith
