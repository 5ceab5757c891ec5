#pragma once

#include "core/recovery/par2_recovery_service.h"
#include "forms/join_window_logic.h"
#include "win32/form_window.h"
#include "win32/help_system.h"
#include "win32/work_window_services.h"

#include <string>

namespace vorlith::win32 {

// The join window on Windows: the user names the first part of a set and the file to rebuild,
// starts the join and follows it in the status log, which is also theirs to type notes into. Its
// menu and layout are the resources TForm2 (resources/join_window.rc); what it does lives in
// JoinWindowLogic, whose handlers its controls and menu items call, and which it serves with its
// fields and its services. It holds no state of its own beyond its controls, so every opening starts
// afresh.
class JoinWindow final : public JoinWindowView, private FormHandler {
public:
    // Raises std::runtime_error when the window cannot be built. `taskbar`: what drives its taskbar button.
    explicit JoinWindow(HelpSystem& help = native_help_system(), TaskbarShell& taskbar = system_taskbar_shell());

    HWND handle() const { return form_.handle(); }
    // show_modal: shows the window modally until it is closed (always with the result cancel).
    void show_modal() { form_.show_modal(); }
    // take_file: `path` handed to the window before it is shown (see the logic's take_file).
    void take_file(const std::string& path) { logic_.take_file(path); }

    std::string text(JoinField field) const override;
    void set_text(JoinField field, const std::string& text) override;

private:
    void command(int id) override;
    void close_requested() override;
    HWND field(JoinField field) const;

    FormWindow form_;
    WorkWindowServices services_;
    Par2RecoveryService recovery_;
    JoinWindowLogic logic_;
};

} // namespace vorlith::win32
