/*
 * Connects the split layout's controls, menu items and file drops to the handlers of the logic,
 * which in turn reads and writes the three input fields through text and set_text. The Recovery
 * menu is built in code from a table, and each of its items passes its index to the logic.
 */
#include "qt/split_window.h"

#include "ui_split_window.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "qt/exit_event.h"
#include "qt/file_drop.h"
#include "qt/outer_size.h"
#include "qt/radio_menu_items.h"
#include "qt/stored_layout.h"

namespace vorlith {

// Members are made in the order of their declaration: the services refer to the layout's memo and
// to the dialog, and the logic to the services and the recovery service, so that order must hold.
SplitWindow::SplitWindow(std::unique_ptr<OpenDialog> open_dialog, HelpSystem& help)
    : ui(set_up_layout<Ui::SplitWindow>(this)),
      open_dialog_(open_dialog ? std::move(open_dialog) : std::make_unique<FileOpenDialog>(this)),
      services_(*this, *ui->Status_memo, *open_dialog_, help), logic_(*this, services_, &recovery_) {
    keep_outer_size(*this);
    connect(ui->Start, &QPushButton::clicked, this, [this] { logic_.start_split(); });
    connect(ui->Browse, &QPushButton::clicked, this, [this] { logic_.browse_for_input(); });
    // The Cancel button's modal result: it closes the window, as the close box does.
    connect(ui->cancel_button, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->MainMenu2, &QAction::triggered, this, [this] { logic_.close_window(); });
    connect(ui->Help1, &QAction::triggered, this, [this] { logic_.show_help(); });
    connect(new ExitEvent(ui->Input_filename), &ExitEvent::exited, this, [this] { logic_.suggest_output_name(); });
    add_recovery_menu();
    take_file_drops(*this, [this](const std::vector<DroppedItem>& items) { logic_.take_drop(items); });
    // The layout stores the tab order as a ring; where the ring starts, the focus starts.
    ui->Browse->setFocus();
}

// Defined here, where the layout class is complete, as the unique_ptr needs it to delete the
// layout.
SplitWindow::~SplitWindow() = default;

void SplitWindow::add_recovery_menu() {
    expose_radio_menu_items();
    QMenu* menu = ui->MainMenu1->addMenu(QStringLiteral("&Recovery"));
    menu->setObjectName(QStringLiteral("Recovery"));
    // An action group is exclusive by default, so checking one item unchecks the others.
    auto* choices = new QActionGroup(menu);
    for (std::size_t item = 0; item < kRecoveryMenuItems; ++item) {
        QAction* action = menu->addAction(QString::fromUtf8(kRecoveryMenu[item].caption));
        action->setCheckable(true);
        // setChecked does not emit triggered, so marking the initial choice never calls
        // choose_recovery.
        action->setChecked(item == logic_.recovery_item());
        choices->addAction(action);
        connect(action, &QAction::triggered, this, [this, item] { logic_.choose_recovery(item); });
    }
}

QLineEdit* SplitWindow::field(SplitField field) const {
    switch (field) {
    case SplitField::Input_filename:
        return ui->Input_filename;
    case SplitField::Output_filename:
        return ui->Output_filename;
    case SplitField::How_many_blocks:
        // Leaves the switch for the return below it, so that the function ends in a value on every
        // path.
        break;
    }
    return ui->How_many_blocks;
}

std::string SplitWindow::text(SplitField field) const {
    // The parameter hides the method of the same name, hence the explicit this.
    return this->field(field)->text().toStdString();
}

void SplitWindow::set_text(SplitField field, const std::string& text) {
    this->field(field)->setText(QString::fromStdString(text));
}

} // namespace vorlith
