#pragma once

#include "core/recovery/par2_recovery_service.h"
#include "platform/help_system.h"
#include "platform/open_dialog.h"
#include "platform/work_window_services.h"
#include "split/split_window_logic.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QLineEdit;

namespace Ui {
class TForm1;
}

namespace vorlith {

// The split window: the user names the file to cut, the base name of its parts and the part size,
// starts the split and follows it in the status log. Its layout is resources/split_window.ui; what
// it does lives in SplitWindowLogic, which this window serves with its fields and its services. It
// holds no state of its own beyond its controls, so every opening starts afresh.
class TForm1 final : public QMainWindow, public SplitWindowView {
    Q_OBJECT
public:
    // `open_dialog`: the window's file-open dialog; the system's one when empty.
    explicit TForm1(std::unique_ptr<OpenDialog> open_dialog = {}, HelpSystem& help = native_help_system());
    ~TForm1() override;

    std::string text(SplitField field) const override;
    void set_text(SplitField field, const std::string& text) override;

    void StartClick();
    void Help1Click();
    void BrowseClick();
    void Input_filenameExit();
    void MainMenu2Click();
    void RecoveryClick(std::size_t item);

private:
    // add_recovery_menu: the Recovery menu after the stored menu bar's items, its first choice checked.
    void add_recovery_menu();

    QLineEdit* field(SplitField field) const;

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<OpenDialog> OpenDialog1;
    WorkWindowServices services_;
    Par2RecoveryService recovery_;
    SplitWindowLogic logic_;
};

} // namespace vorlith
