#pragma once

#include "core/recovery/par2_recovery_service.h"
#include "join/join_window_logic.h"
#include "platform/help_system.h"
#include "platform/open_dialog.h"
#include "platform/work_window_services.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QLineEdit;

namespace Ui {
class TForm2;
}

namespace vorlith {

// The join window: the user names the first part of a set and the file to rebuild, starts the
// join and follows it in the status log, which is also theirs to type notes into. Its layout is
// resources/join_window.ui; what it does lives in JoinWindowLogic, which this window serves with
// its fields and its services. It holds no state of its own beyond its controls, so every opening
// starts afresh.
class TForm2 final : public QMainWindow, public JoinWindowView {
    Q_OBJECT
public:
    // `open_dialog`: the window's file-open dialog; the system's one when empty.
    explicit TForm2(std::unique_ptr<OpenDialog> open_dialog = {}, HelpSystem& help = native_help_system());
    ~TForm2() override;

    std::string text(JoinField field) const override;
    void set_text(JoinField field, const std::string& text) override;

    void browse_buttonClick();
    void Part1filenameExit();
    void Join_buttonClick();
    void MainMenu1Click();
    void Help1Click();
    void change_extension_buttonClick();

private:
    QLineEdit* field(JoinField field) const;

    std::unique_ptr<Ui::TForm2> ui;
    std::unique_ptr<OpenDialog> OpenDialog1;
    WorkWindowServices services_;
    Par2RecoveryService recovery_;
    JoinWindowLogic logic_;
};

} // namespace vorlith
