#pragma once

#include "core/recovery/par2_recovery_service.h"
#include "forms/join_window_logic.h"
#include "qt/help_system.h"
#include "qt/open_dialog.h"
#include "qt/work_window_services.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QLineEdit;

namespace Ui {
class JoinWindow;
}

namespace vorlith {

// The join window: the user names the first part of a set and the file to rebuild, starts the
// join and follows it in the status log, which is also theirs to type notes into. Its layout is
// resources/join_window.ui; what it does lives in JoinWindowLogic, whose handlers its controls and
// menu items call, and which this window serves with its fields and its services. It holds no
// state of its own beyond its controls, so every opening starts afresh.
class JoinWindow final : public QMainWindow, public JoinWindowView {
    Q_OBJECT
public:
    // `open_dialog`: the window's file-open dialog; the system's one when empty.
    explicit JoinWindow(std::unique_ptr<OpenDialog> open_dialog = {}, HelpSystem& help = native_help_system());
    ~JoinWindow() override;

    std::string text(JoinField field) const override;
    // take_file: `path` handed to the window before it is shown (see the logic's take_file).
    void take_file(const std::string& path) { logic_.take_file(path); }
    void set_text(JoinField field, const std::string& text) override;

private:
    QLineEdit* field(JoinField field) const;

    std::unique_ptr<Ui::JoinWindow> ui;
    std::unique_ptr<OpenDialog> open_dialog_;
    WorkWindowServices services_;
    Par2RecoveryService recovery_;
    JoinWindowLogic logic_;
};

} // namespace vorlith
