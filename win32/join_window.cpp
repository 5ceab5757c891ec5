/*
 * Connects the join form to its logic. Menu and button ids arrive in command and go on to the
 * handlers of logic_, which reads and writes the entry fields back through text and set_text.
 */
#include "win32/join_window.h"

#include "resources/resource_ids.h"
#include "win32/window_text.h"

namespace vorlith::win32 {

// services_ takes form_ and one of its controls, so form_ must stay declared before it in the
// class.
JoinWindow::JoinWindow(HelpSystem& help, TaskbarShell& taskbar)
    : form_(L"TForm2", *this), services_(form_, form_.control(JOIN_Status_Memo), help, taskbar),
      logic_(*this, services_, &recovery_) {
    // Both callbacks capture this, so they hold only while the window stays at its address.
    form_.watch_exit(JOIN_Part1filename, [this] { logic_.suggest_output_name(); });
    form_.accept_drops([this](const std::vector<DroppedItem>& items) { logic_.take_drop(items); });
}

HWND JoinWindow::field(JoinField field) const {
    switch (field) {
    case JoinField::Part1filename:
        return form_.control(JOIN_Part1filename);
    case JoinField::output_filename:
        return form_.control(JOIN_output_filename);
    case JoinField::extension:
        break;
    }
    // Standing after the switch, this return serves the extension field and gives every path a
    // result.
    return form_.control(JOIN_extension);
}

std::string JoinWindow::text(JoinField field) const {
    return field_text(this->field(field));
}

void JoinWindow::set_text(JoinField field, const std::string& text) {
    set_field_text(this->field(field), text);
}

void JoinWindow::command(int id) {
    switch (id) {
    case JOIN_browse_button:
        logic_.browse_for_first_part();
        break;
    case JOIN_Join_button:
        logic_.start_join();
        break;
    case JOIN_change_extension_button:
        logic_.change_extension();
        break;
    case JOIN_Cancel_button: // its modal result: cancel
        // Ends the modal show directly, just as close_requested does, without asking the logic.
        form_.end_modal();
        break;
    case JOIN_MainMain1:
        logic_.close_window();
        break;
    case JOIN_Help1:
        logic_.show_help();
        break;
    default:
        break;
    }
}

void JoinWindow::close_requested() {
    form_.end_modal();
}

} // namespace vorlith::win32
