#pragma once

#include "core/recovery/par2_recovery_service.h"
#include "forms/split_window_logic.h"
#include "win32/form_window.h"
#include "win32/help_system.h"
#include "win32/work_window_services.h"

#include <string>

namespace vorlith::win32 {

// The split window on Windows: the user names the file to cut, the base name of its parts and the
// part size, starts the split and follows it in the status log. Its menu and layout are the
// resources TForm1 (resources/split_window.rc); what it does lives in SplitWindowLogic, whose
// handlers its controls and menu items call, and which it serves with its fields and its services.
// It holds no state of its own beyond its controls, so every opening starts afresh.
class SplitWindow final : public SplitWindowView, private FormHandler {
public:
    // Raises std::runtime_error when the window cannot be built. `taskbar`: what drives its taskbar button.
    explicit SplitWindow(HelpSystem& help = native_help_system(), TaskbarShell& taskbar = system_taskbar_shell());

    HWND handle() const { return form_.handle(); }
    // show_modal: shows the window modally until it is closed (always with the result cancel).
    void show_modal() { form_.show_modal(); }
    // take_file: `path` handed to the window before it is shown (see the logic's take_file).
    void take_file(const std::string& path) { logic_.take_file(path); }

    std::string text(SplitField field) const override;
    void set_text(SplitField field, const std::string& text) override;

private:
    void command(int id) override;
    void close_requested() override;
    HWND field(SplitField field) const;
    // add_recovery_menu: the Recovery menu after the stored menu bar's items, its first choice
    // checked; check_recovery_item: the chosen item checked alone.
    void add_recovery_menu();
    void check_recovery_item();

    FormWindow form_;
    WorkWindowServices services_;
    Par2RecoveryService recovery_;
    SplitWindowLogic logic_;
};

} // namespace vorlith::win32
