/*
 * Connects the split form's controls and menu to the logic that does the work. Commands and events
 * of the form go to logic_, which reads and writes the fields through text and set_text. The
 * Recovery menu is built at run time, and its check mark is copied from the logic's current
 * choice. Closing goes through the form's end_modal.
 */
#include "win32/split_window.h"

#include "core/files/win32_text.h"
#include "resources/resource_ids.h"
#include "win32/window_text.h"

namespace vorlith::win32 {

// Members are built in the order of their declaration: services_ needs the finished form_ for its
// status memo, and logic_ is given services_ and the address of recovery_, so it comes last.
SplitWindow::SplitWindow(HelpSystem& help, TaskbarShell& taskbar)
    : form_(L"TForm1", *this), services_(form_, form_.control(SPLIT_Status_memo), help, taskbar),
      logic_(*this, services_, &recovery_) {
    form_.watch_exit(SPLIT_Input_filename, [this] { logic_.suggest_output_name(); });
    form_.accept_drops([this](const std::vector<DroppedItem>& items) { logic_.take_drop(items); });
    add_recovery_menu();
}

namespace {
// The Recovery menu's command IDs: kRecoveryCommand + the item's index. Above the stored IDs.
constexpr int kRecoveryCommand = 0x7E00;
} // namespace

void SplitWindow::add_recovery_menu() {
    const HMENU choices = ::CreatePopupMenu();
    // One group of radio items: each shows (and tells screen readers) that it is one choice of several.
    for (std::size_t item = 0; item < kRecoveryMenuItems; ++item) {
        // The menu item structure takes a pointer to writable text, so the caption is a local that
        // lives through the insertion. A caption that can't be converted becomes empty.
        std::wstring caption = to_utf16(kRecoveryMenu[item].caption).value_or(L"");
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.fType = MFT_STRING | MFT_RADIOCHECK;
        info.wID = static_cast<UINT>(kRecoveryCommand + item);
        info.dwTypeData = caption.data();
        ::InsertMenuItemW(choices, static_cast<UINT>(item), TRUE, &info);
    }
    ::AppendMenuW(::GetMenu(form_.handle()), MF_POPUP, reinterpret_cast<UINT_PTR>(choices), L"&Recovery");
    // This has to follow the append, because the menu is looked up by its place on the bar.
    check_recovery_item();
    ::DrawMenuBar(form_.handle());
}

void SplitWindow::check_recovery_item() {
    const HMENU bar = ::GetMenu(form_.handle());
    // Recovery is taken to be the last item of the bar; a menu appended after it would be found in
    // its place.
    const HMENU choices = ::GetSubMenu(bar, ::GetMenuItemCount(bar) - 1);
    ::CheckMenuRadioItem(choices, kRecoveryCommand, kRecoveryCommand + static_cast<int>(kRecoveryMenuItems) - 1,
                         kRecoveryCommand + static_cast<int>(logic_.recovery_item()), MF_BYCOMMAND);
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
    // Stands after the switch so that the function returns a handle on every path.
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
        // Recovery IDs are consecutive, so subtracting the base gives the index: 0x7E01 chooses
        // item 1. Other unknown IDs are ignored.
        if (id >= kRecoveryCommand && id < kRecoveryCommand + static_cast<int>(kRecoveryMenuItems)) {
            logic_.choose_recovery(static_cast<std::size_t>(id - kRecoveryCommand));
            // The mark is read back from the logic, so the choice has to be made first.
            check_recovery_item();
        }
        break;
    }
}

void SplitWindow::close_requested() {
    form_.end_modal();
}

} // namespace vorlith::win32
