/*
 * Connects the Qt controls to the window's logic. A click or a field exit goes to the method of
 * the same name in `logic_`, which reads and writes the fields through text and set_text.
 * Decisions are left to the logic, so the handlers here only forward.
 */
#include "split/split_window.h"

#include "ui_split_window.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "platform/exit_event.h"
#include "platform/outer_size.h"
#include "platform/stored_layout.h"

namespace vorlith {

// Members are built in the order the class declares them, and that order matters: `services_`
// takes the status memo and the dialog, and `logic_` takes the services and `recovery_`.
TForm1::TForm1(std::unique_ptr<OpenDialog> open_dialog, HelpSystem& help)
    : ui(set_up_layout<Ui::TForm1>(this)),
      OpenDialog1(open_dialog ? std::move(open_dialog) : std::make_unique<FileOpenDialog>(this)),
      services_(*this, *ui->Status_memo, *OpenDialog1, help), logic_(*this, services_, &recovery_) {
    keep_outer_size(*this);
    connect(ui->Start, &QPushButton::clicked, this, &TForm1::StartClick);
    connect(ui->Browse, &QPushButton::clicked, this, &TForm1::BrowseClick);
    // The Cancel button's modal result: it closes the window, as the close box does.
    connect(ui->cancel_button, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->MainMenu2, &QAction::triggered, this, &TForm1::MainMenu2Click);
    connect(ui->Help1, &QAction::triggered, this, &TForm1::Help1Click);
    connect(new ExitEvent(ui->Input_filename), &ExitEvent::exited, this, &TForm1::Input_filenameExit);
    add_recovery_menu();
    // The layout stores the tab order as a ring; where the ring starts, the focus starts.
    ui->Browse->setFocus();
}

// Defined here because the header only declares Ui::TForm1, and unique_ptr needs the complete type
// to delete it.
TForm1::~TForm1() = default;

void TForm1::add_recovery_menu() {
    QMenu* menu = ui->MainMenu1->addMenu(QStringLiteral("&Recovery"));
    menu->setObjectName(QStringLiteral("Recovery"));
    // An action group is exclusive by default, so checking one choice unchecks the one before.
    auto* choices = new QActionGroup(menu);
    for (std::size_t item = 0; item < kRecoveryMenuItems; ++item) {
        QAction* action = menu->addAction(QString::fromUtf8(kRecoveryMenu[item].caption));
        action->setCheckable(true);
        // The check mark comes from the logic's own item, so the menu and the logic start in
        // agreement. setChecked does not emit triggered, so RecoveryClick is not run by this.
        action->setChecked(item == logic_.recovery_item());
        choices->addAction(action);
        // `item` is captured by value, since the loop variable is gone by the time the user
        // clicks.
        connect(action, &QAction::triggered, this, [this, item] { RecoveryClick(item); });
    }
}

void TForm1::RecoveryClick(std::size_t item) {
    logic_.RecoveryClick(item);
}

QLineEdit* TForm1::field(SplitField field) const {
    switch (field) {
    case SplitField::Input_filename:
        return ui->Input_filename;
    case SplitField::Output_filename:
        return ui->Output_filename;
    case SplitField::How_many_blocks:
        // Leaves the switch for the final return, so a control is returned on every path.
        break;
    }
    return ui->How_many_blocks;
}

std::string TForm1::text(SplitField field) const {
    // `this->` is needed because the parameter hides the method of the same name. Text crosses
    // this boundary as UTF-8.
    return this->field(field)->text().toStdString();
}

void TForm1::set_text(SplitField field, const std::string& text) {
    this->field(field)->setText(QString::fromStdString(text));
}

void TForm1::StartClick() {
    logic_.StartClick();
}

void TForm1::Help1Click() {
    logic_.Help1Click();
}

void TForm1::BrowseClick() {
    logic_.BrowseClick();
}

void TForm1::Input_filenameExit() {
    logic_.Input_filenameExit();
}

void TForm1::MainMenu2Click() {
    logic_.MainMenu2Click();
}

} // namespace vorlith
