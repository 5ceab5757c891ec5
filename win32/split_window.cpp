#include "win32/split_window.h"

#include "resources/resource_ids.h"
#include "win32/window_text.h"

namespace vorlith::win32 {

TForm1::TForm1(HelpSystem& help)
    : form_(L"TForm1", *this), services_(form_, form_.control(SPLIT_Status_memo), help), logic_(*this, services_) {
    form_.watch_exit(SPLIT_Input_filename, [this] { logic_.Input_filenameExit(); });
}

HWND TForm1::field(SplitField field) const {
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

std::string TForm1::text(SplitField field) const {
    return field_text(this->field(field));
}

void TForm1::set_text(SplitField field, const std::string& text) {
    set_field_text(this->field(field), text);
}

void TForm1::command(int id) {
    switch (id) {
    case SPLIT_Start:
        logic_.StartClick();
        break;
    case SPLIT_Browse:
        logic_.BrowseClick();
        break;
    case SPLIT_cancel_button: // its modal result: cancel
        form_.end_modal();
        break;
    case SPLIT_MainMenu2:
        logic_.MainMenu2Click();
        break;
    case SPLIT_Help1:
        logic_.Help1Click();
        break;
    default:
        break;
    }
}

void TForm1::close_requested() {
    form_.end_modal();
}

} // namespace vorlith::win32
