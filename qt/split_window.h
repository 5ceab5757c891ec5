#pragma once

#include "core/recovery/par2_recovery_service.h"
#include "forms/split_window_logic.h"
#include "qt/help_system.h"
#include "qt/open_dialog.h"
#include "qt/work_window_services.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QLineEdit;

namespace Ui {
class SplitWindow;
}

namespace vorlith {

// The split window: the user names the file to cut, the base name of its parts and the part size,
// starts the split and follows it in the status log. Its layout is resources/split_window.ui; what
// it does lives in SplitWindowLogic, whose handlers its controls and menu items call, and which this
// window serves with its fields and its services. It holds no state of its own beyond its controls,
// so every opening starts afresh.
class SplitWindow final : public QMainWindow, public SplitWindowView {
    Q_OBJECT
public:
    // `open_dialog`: the window's file-open dialog; the system's one when empty.
    explicit SplitWindow(std::unique_ptr<OpenDialog> open_dialog = {}, HelpSystem& help = native_help_system());
    ~SplitWindow() override;

    std::string text(SplitField field) const override;
    // take_file: `path` handed to the window before it is shown (see the logic's take_file).
    void take_file(const std::string& path) { logic_.take_file(path); }
    void set_text(SplitField field, const std::string& text) override;

private:
    // add_recovery_menu: the Recovery menu after the stored menu bar's items, its first choice checked.
    void add_recovery_menu();

    QLineEdit* field(SplitField field) const;

    std::unique_ptr<Ui::SplitWindow> ui;
    std::unique_ptr<OpenDialog> open_dialog_;
    WorkWindowServices services_;
    Par2RecoveryService recovery_;
    SplitWindowLogic logic_;
};

} // namespace vorlith
