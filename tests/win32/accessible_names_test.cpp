// What screen readers are told of every control of the program's windows and boxes: its name and
// role, asked as a screen reader asks them, through the system's accessibility objects (oleacc).
#include "resources/resource_ids.h"
#include "tests/win32/recording_help.h"
#include "tests/win32/window_driver.h"
#include "win32/accessible_role.h"
#include "win32/application_settings.h"
#include "win32/error_box.h"
#include "win32/failure_prompt_box.h"
#include "win32/join_window.h"
#include "win32/main_window.h"
#include "win32/notice_box.h"
#include "win32/progress_window.h"
#include "win32/split_window.h"
#include "win32/start_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <commctrl.h>
#include <oleacc.h>

namespace vorlith::testing {
namespace {

// A control as a screen reader has it; the role is 0 when there is no object to ask.
struct Accessible {
    std::wstring name;
    long role = 0;
    bool operator==(const Accessible& other) const { return name == other.name && role == other.role; }
};

std::ostream& operator<<(std::ostream& out, const Accessible& accessible) {
    return out << ::testing::PrintToString(accessible.name) << " role " << accessible.role;
}

// What the accessible object of the client area of `control` gives as its own name and role.
Accessible accessible_of(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object))))
        return {};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    Accessible found;
    BSTR name = nullptr;
    if (object->get_accName(self, &name) == S_OK && name)
        found.name.assign(name, ::SysStringLen(name));
    ::SysFreeString(name);
    VARIANT role{};
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        found.role = role.lVal;
    object->Release();
    return found;
}

// What the accessible object of the client area of `control` gives as its value.
std::wstring value_of(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object))))
        return L"(no object)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::wstring found;
    BSTR value = nullptr;
    if (object->get_accValue(self, &value) == S_OK && value)
        found.assign(value, ::SysStringLen(value));
    ::SysFreeString(value);
    object->Release();
    return found;
}

// A control by its id, and what a screen reader is to be told of it.
struct Expected {
    int id;
    Accessible accessible;
};

Accessible text_field(const std::wstring& name) {
    return {name, ROLE_SYSTEM_TEXT};
}
Accessible push_button(const std::wstring& name) {
    return {name, ROLE_SYSTEM_PUSHBUTTON};
}
Accessible static_text(const std::wstring& name) {
    return {name, ROLE_SYSTEM_STATICTEXT};
}

void expect_controls(HWND window, const std::vector<Expected>& expected) {
    for (const Expected& control : expected)
        EXPECT_EQ(accessible_of(::GetDlgItem(window, control.id)), control.accessible) << "control " << control.id;
}

// Screen readers ask through COM, as the program serves them from within its apartment.
class Accessibility : public ::testing::Test {
protected:
    win32::ComApartment com;
    RecordingHelp help;
};

const std::vector<Expected> kSplitWindow = {
    {SPLIT_Browse, push_button(L"Browse...")},
    {SPLIT_Input_fn_label, static_text(L"Input Filename:")},
    {SPLIT_Input_filename, text_field(L"Input Filename:")},
    {SPLIT_Output_fn_label, static_text(L"Output Filename:")},
    {SPLIT_Output_filename, text_field(L"Output Filename:")},
    {SPLIT_How_many_label, static_text(L"How many 1K blocks per chopped portion?")},
    {SPLIT_How_many_blocks, text_field(L"How many 1K blocks per chopped portion?")},
    {SPLIT_Note_label, static_text(L"Note: There are 1423K on a 1.44MB floppy disk.")},
    {SPLIT_Start, push_button(L"Chop File")},
    {SPLIT_cancel_button, push_button(L"Cancel")},
    {SPLIT_Status_memo, text_field(L"Status")},
};

const std::vector<Expected> kJoinWindow = {
    {JOIN_browse_button, push_button(L"Browse...")},
    {JOIN_Label1, static_text(L"Part 1 Filename:")},
    {JOIN_Part1filename, text_field(L"Part 1 Filename:")},
    {JOIN_Label2, static_text(L"Output Filename:")},
    {JOIN_output_filename, text_field(L"Output Filename:")},
    {JOIN_Label3, static_text(L"Output Filename Extension:")},
    {JOIN_extension, text_field(L"Output Filename Extension:")},
    {JOIN_change_extension_button, push_button(L"Change File Extension")},
    {JOIN_Join_button, push_button(L"Join Files")},
    {JOIN_Cancel_button, push_button(L"Cancel")},
    {JOIN_Status_Memo, text_field(L"Status")},
};

// The fields keep their names whatever they hold: the name is the label's, never the text's.
TEST_F(Accessibility, SplitWindowNamesEachControl) {
    win32::SplitWindow form{help};
    with_shown(
        form.handle(), [&] { form.show_modal(); },
        [&] {
            expect_controls(form.handle(), kSplitWindow);
            type_into(control(form.handle(), SPLIT_Input_filename), L"C:\\data.zip");
            set_text(control(form.handle(), SPLIT_Status_memo), L"Copying C:\\data.zip");
            expect_controls(form.handle(), kSplitWindow);
        });
}

TEST_F(Accessibility, JoinWindowNamesEachControl) {
    win32::JoinWindow form{help};
    with_shown(
        form.handle(), [&] { form.show_modal(); },
        [&] {
            expect_controls(form.handle(), kJoinWindow);
            type_into(control(form.handle(), JOIN_extension), L"bin");
            type_into(control(form.handle(), JOIN_Status_Memo), L"a note");
            expect_controls(form.handle(), kJoinWindow);
        });
}

TEST_F(Accessibility, MainWindowNamesItsTexts) {
    const std::unique_ptr<win32::MainWindow> main_form = win32::start_up(SW_SHOWNORMAL, help);
    ASSERT_TRUE(serve_until([&] { return ::GetActiveWindow() == main_form->handle(); }));
    expect_controls(main_form->handle(), {
                                             {MAIN_Label1, static_text(L"Vorlith")},
                                             {MAIN_Label2, static_text(L"0.06d")},
                                             {MAIN_Label3, static_text(L"\x00a9 2026 The Vorlith developers")},
                                         });
    // No shown control that a screen reader would stop at without a name to read.
    std::vector<int> nameless;
    for (HWND child = ::GetWindow(main_form->handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child) && accessible_of(child).name.empty())
            nameless.push_back(::GetDlgCtrlID(child));
    EXPECT_EQ(nameless, std::vector<int>{});
    win32::set_main_window(nullptr);
}

// The Recovery menu is one group of radio items, the chosen one checked: what the system's menus
// tell screen readers of their items.
TEST_F(Accessibility, RecoveryMenuIsOneGroupOfRadioItems) {
    win32::SplitWindow form{help};
    const HMENU bar = ::GetMenu(form.handle());
    const HMENU choices = ::GetSubMenu(bar, ::GetMenuItemCount(bar) - 1);
    const auto items = [choices] {
        std::vector<std::wstring> found;
        for (int position = 0; position < ::GetMenuItemCount(choices); ++position) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE;
            ::GetMenuItemInfoW(choices, static_cast<UINT>(position), TRUE, &info);
            found.push_back(std::wstring(info.fType & MFT_RADIOCHECK ? L"radio" : L"plain") +
                            (info.fState & MFS_CHECKED ? L" checked" : L""));
        }
        return found;
    };
    EXPECT_EQ(items(), (std::vector<std::wstring>{L"radio checked", L"radio", L"radio", L"radio"}));
    ::SendMessageW(form.handle(), WM_COMMAND, ::GetMenuItemID(choices, 3), 0);
    EXPECT_EQ(items(), (std::vector<std::wstring>{L"radio", L"radio", L"radio", L"radio checked"}));
}

// The controls of a box in their order, as a screen reader has them.
std::vector<Accessible> controls_of(HWND box) {
    std::vector<Accessible> found;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        found.push_back(accessible_of(child));
    return found;
}

struct BoxCase {
    const char* name;
    std::function<void()> show;
    std::wstring button; // one of its buttons, by which the box is found
    std::vector<Accessible> controls;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

class Box : public Accessibility, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(Box, NamesEachControl) {
    std::vector<Accessible> controls;
    when_shown(box_with_button(GetParam().button), [&](HWND box) {
        controls = controls_of(box);
        press({VK_ESCAPE});
    });
    GetParam().show();
    EXPECT_EQ(controls, GetParam().controls);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Box,
    ::testing::Values(
        BoxCase{"Notice",
                [] { win32::show_notice(L"Please insert diskette containing file:\rA:\\data.2"); },
                L"OK",
                {static_text(L"Please insert diskette containing file:\r\nA:\\data.2"), push_button(L"OK")}},
        BoxCase{"FailurePrompt",
                [] { win32::show_failure_prompt_box(L"File Create Error File access error. Try again?"); },
                L"&Retry",
                {static_text(L"File Create Error File access error. Try again?"), push_button(L"Cancel"),
                 push_button(L"Abort"), push_button(L"Retry")}}),
    [](const auto& info) { return info.param.name; });

// The error box is the system's own message box: its texts name its controls. Wine gives them the
// role of a plain client area, where Windows gives its own boxes their roles.
TEST_F(Accessibility, ErrorBoxNamesItsTextAndButton) {
    std::wstring text, button;
    when_shown(box_with_button(L"OK"), [&](HWND box) {
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (class_of(child) == L"Button")
                button = accessible_of(child).name;
            else if ((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                text += accessible_of(child).name;
        }
        press({VK_RETURN});
    });
    win32::show_error_box("disk full");
    EXPECT_EQ(text, L"disk full.");
    EXPECT_EQ(button, L"OK");
}

TEST_F(Accessibility, ProgressWindowIsNamedAfterItsRunAndNamesEachControl) {
    const HWND work = ::CreateWindowExW(0, L"STATIC", L"work", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                                        nullptr, nullptr, nullptr, nullptr);
    std::unique_ptr<ProgressView> progress = win32::open_progress_window(work, [] {});
    progress->show_figures(
        {"Joining movie.avi", "data.2 of 3", 500, "1.0 M bytes of 2.0 M bytes", "2.0 M bytes per second, 1 s left"});
    const HWND window = ::FindWindowW(L"#32770", L"Joining movie.avi");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(controls_of(window), (std::vector<Accessible>{static_text(L"data.2 of 3"),
                                                            {L"Progress", ROLE_SYSTEM_PROGRESSBAR},
                                                            static_text(L"1.0 M bytes of 2.0 M bytes"),
                                                            static_text(L"2.0 M bytes per second, 1 s left"),
                                                            push_button(L"Cancel")}));
    EXPECT_EQ(value_of(::FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr)), L"50%");
    progress.reset();
    ::DestroyWindow(work);
}

} // namespace
} // namespace vorlith::testing
