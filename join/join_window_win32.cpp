/*
 * Serves the same join logic from native Win32 controls: command identifiers are turned into calls
 * on the logic, which reaches the fields through text and set_text. Cancel and the close request
 * both end the modal form.
 */
#include "join/join_window_win32.h"

#include "platform/win32/window_text.h"
#include "resources/resource_ids.h"

namespace vorlith::win32 {

// The services ask the form for the status control, so the form has to be constructed before them.
TForm2::TForm2(HelpSystem& help)
    : form_(L"TForm2", *this), services_(form_, form_.control(JOIN_Status_Memo), help),
      logic_(*this, services_, &recovery_) {
    // Leaving the field is reported through this callback and not through command.
    form_.watch_exit(JOIN_Part1filename, [this] { logic_.Part1filenameExit(); });
}

HWND TForm2::field(JoinField field) const {
    switch (field) {
    case JoinField::Part1filename:
        return form_.control(JOIN_Part1filename);
    case JoinField::output_filename:
        return form_.control(JOIN_output_filename);
    case JoinField::extension:
        break;
    }
    // The extension case leaves the switch to end here, so every path returns a control.
    return form_.control(JOIN_extension);
}

std::string TForm2::text(JoinField field) const {
    return field_text(this->field(field));
}

void TForm2::set_text(JoinField field, const std::string& text) {
    set_field_text(this->field(field), text);
}

void TForm2::command(int id) {
    switch (id) {
    case JOIN_browse_button:
        logic_.browse_buttonClick();
        break;
    case JOIN_Join_button:
        logic_.Join_buttonClick();
        break;
    case JOIN_change_extension_button:
        logic_.change_extension_buttonClick();
        break;
    case JOIN_Cancel_button: // its modal result: cancel
        form_.end_modal();
        break;
    case JOIN_MainMain1:
        logic_.MainMenu1Click();
        break;
    case JOIN_Help1:
        logic_.Help1Click();
        break;
    default:
        break;
    }
}

void TForm2::close_requested() {
    form_.end_modal();
}

} // namespace vorlith::win32
