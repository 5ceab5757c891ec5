#include "win32/split_window.h"

#include "resources/resource_ids.h"
#include "win32/window_text.h"

namespace vorlith::win32 {

SplitWindow::SplitWindow(HelpSystem& help)
    : form_(L"TForm1", *this), services_(form_, form_.control(SPLIT_Status_memo), help), logic_(*this, services_) {
    form_.watch_exit(SPLIT_Input_filename, [this] { logic_.suggest_output_name(); });
}

HWND SplitWindow::field(SplitField field) const {
    switch (field) {
    case SplitField::Input_filename:
        return form_.control(SPLIT_Input_filename);
    case SplitField::Output_filename:
        return form_.control(SPLIT_Output_filename);
    case SplitField::How_many_blocks:
        break;
    }
    return form_.control(SPLIT_How_many_blocks);
}

std::string SplitWindow::text(SplitField field) const {
    return field_text(this->field(field));
}

void SplitWindow::set_text(SplitField field, const std::string& text) {
    set_field_text(this->field(field), text);
}

void SplitWindow::command(int id) {
    switch (id) {
    case SPLIT_Start:
        logic_.start_split();
        break;
    case SPLIT_Browse:
        logic_.browse_for_input();
        break;
    case SPLIT_cancel_button: // its modal result: cancel
        form_.end_modal();
        break;
    case SPLIT_MainMenu2:
        logic_.close_window();
        break;
    case SPLIT_Help1:
        logic_.show_help();
        break;
    default:
        break;
    }
}

void SplitWindow::close_requested() {
    form_.end_modal();
}

} // namespace vorlith::win32
