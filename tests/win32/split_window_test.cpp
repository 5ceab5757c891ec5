// The split window on Windows, made for real and driven through its controls.
#include "win32/split_window.h"

#include "core/error_text.h"
#include "core/files/win32_text.h"
#include "resources/resource_ids.h"
#include "tests/core/temp_dir.h"
#include "tests/win32/recording_help.h"
#include "tests/win32/window_driver.h"
#include "win32/dpi.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace vorlith::testing {
namespace {

using Lines = std::vector<std::string>;

// Each test gets its own help recorder, temporary folder and window. A test drives the window
// through its controls inside shown() and judges the outcome by the status log, the output field
// and the files in the folder. Several tests read the log or the output field after shown() has
// returned, so the controls must outlast the end of the modal show.
class SplitWindow : public ::testing::Test {
protected:
    // Keep this above form: members are built in order of declaration and form's initialiser uses
    // help. They are destroyed in reverse, so the window goes before the recorder and the folder.
    RecordingHelp help;
    TempDir dir;
    win32::SplitWindow form{help};

    // Hands with_shown the window, the call that shows it modally and the test's body. A body that
    // closes the window itself as its last act passes Closing::ByBody, as the tests of
    // ClosingTheWindow do.
    void shown(const std::function<void()>& body, Closing closing = Closing::AfterBody) {
        with_shown(
            form.handle(), [this] { form.show_modal(); }, body, closing);
    }
    // Finds the control anew on each call, so no test holds on to a handle fetched before a change
    // to the window.
    HWND at(int id) const { return control(form.handle(), id); }
    Lines log() const { return lines(at(SPLIT_Status_memo)); }
    std::wstring output() const { return text_of(at(SPLIT_Output_filename)); }
};

TEST_F(SplitWindow, IsBuiltFromItsLayout) {
    shown([&] {
        EXPECT_EQ(text_of(form.handle()), L"Please enter the required info then click \"Chop File\"");
        EXPECT_EQ(frame_of(form.handle()), centred_frame(form.handle(), 524, 469));
        EXPECT_EQ(place_of(at(SPLIT_Input_filename)), stored_place(form.handle(), {24, 40, 465, 24}));
        EXPECT_EQ(place_of(at(SPLIT_Status_memo)), stored_place(form.handle(), {16, 256, 481, 153}));
        EXPECT_EQ(place_of(at(SPLIT_Start)), stored_place(form.handle(), {112, 200, 120, 40}));
        EXPECT_EQ(text_of(at(SPLIT_Input_filename)), L"Input filename");
        EXPECT_EQ(output(), L"Output filename");
        EXPECT_EQ(text_of(at(SPLIT_How_many_blocks)), L"1423");
        EXPECT_EQ(text_of(at(SPLIT_Start)), L"&Chop File");
        EXPECT_EQ(text_of(at(SPLIT_Note_label)), L"Note: There are 1423K on a 1.44MB floppy disk.");
        EXPECT_TRUE(log().empty());
        const auto status_style = ::GetWindowLongPtrW(at(SPLIT_Status_memo), GWL_STYLE);
        EXPECT_TRUE(status_style & ES_READONLY);
        EXPECT_TRUE(status_style & WS_VSCROLL);
        EXPECT_TRUE(status_style & WS_HSCROLL);
        // A multiline edit box with a horizontal scroll bar would normally scroll sideways rather
        // than wrap, so the styles checked above do not settle the matter. Three words of 50
        // letters leave two blanks to break at, and a line count above 1 shows that the box wraps.
        set_text(at(SPLIT_Status_memo),
                 std::wstring(50, L'x') + L' ' + std::wstring(50, L'y') + L' ' + std::wstring(50, L'z'));
        EXPECT_GT(::SendMessageW(at(SPLIT_Status_memo), EM_GETLINECOUNT, 0, 0), 1) << "a long line wraps";
        set_text(at(SPLIT_Status_memo), L"");
        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(at(SPLIT_Start), WM_GETFONT, 0, 0)), sizeof font, &font);
        // A negative lfHeight asks for the height of the characters rather than of the whole cell,
        // hence the minus sign. The button's font is 16 high before scaling, where the input
        // field's, checked in the next test, is 13.
        EXPECT_EQ(font.lfHeight, -at_window_dpi(form.handle(), 16));
        EXPECT_EQ(font.lfWeight, FW_BOLD);
    });
}

TEST_F(SplitWindow, ScalesWhenItMovesToAMonitorOfOtherDotsPerInch) {
    shown([&] {
        // Multiplies before dividing to keep the integer result exact for the usual values: 96
        // gives 120. Any value unlike the present one would do, since the window must lay itself
        // out afresh.
        const unsigned dpi = win32::window_dpi(form.handle()) * 5 / 4;
        const RECT frame = outer_rect(form.handle());
        // WM_DPICHANGED brings the new dots per inch in both halves of WPARAM and a proposed frame
        // in LPARAM. The test plays the system's part, keeping the top left corner and scaling the
        // size. The message is sent, not posted, so the new layout is in place when the checks
        // below read it.
        const RECT suggested{frame.left, frame.top, frame.left + win32::scaled(524, dpi),
                             frame.top + win32::scaled(469, dpi)};
        ::SendMessageW(form.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(place_of(at(SPLIT_Input_filename)), (Place{win32::scaled(24, dpi), win32::scaled(40, dpi),
                                                             win32::scaled(465, dpi), win32::scaled(24, dpi)}));
        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(at(SPLIT_Input_filename), WM_GETFONT, 0, 0)), sizeof font,
                     &font);
        EXPECT_EQ(font.lfHeight, -win32::scaled(13, dpi));
        EXPECT_EQ(frame_of(form.handle())[2], win32::scaled(524, dpi));
    });
}

TEST_F(SplitWindow, KeyboardFollowsTheTabOrder) {
    shown([&] {
        EXPECT_EQ(::GetFocus(), at(SPLIT_Browse));
        std::vector<int> visited;
        // Six other controls take part in the tab order, so the seventh Tab has to land on the
        // Browse button again. That shows the order is a closed ring as well as the right
        // sequence.
        for (int i = 0; i < 7; ++i) {
            press({VK_TAB});
            visited.push_back(::GetDlgCtrlID(::GetFocus()));
            if (i == 0) {
                // The starting values differ from the expected 0 and 14, so a message that filled
                // in nothing would fail the checks. The 14 is the length of "Input filename".
                DWORD start = 1, end = 0;
                ::SendMessageW(at(SPLIT_Input_filename), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                               reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, 0u);
                EXPECT_EQ(end, 14u) << "entering a field from the keyboard selects its text";
            }
        }
        EXPECT_EQ(visited, (std::vector<int>{SPLIT_Input_filename, SPLIT_Output_filename, SPLIT_How_many_blocks,
                                             SPLIT_Start, SPLIT_cancel_button, SPLIT_Status_memo, SPLIT_Browse}));
        press({VK_SHIFT, VK_TAB});
        EXPECT_EQ(::GetFocus(), at(SPLIT_Status_memo));

        // A click places the caret; Enter and Esc press no button from a field.
        click(at(SPLIT_Output_filename));
        DWORD start = 0, end = 0;
        ::SendMessageW(at(SPLIT_Output_filename), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, end);
        // A split started from here would log an error, as the one started from the button does
        // below, so an empty log shows that Enter did not press Chop File. The later steps still
        // use the window, which Esc therefore must not have closed.
        press({VK_RETURN});
        press({VK_ESCAPE});
        EXPECT_TRUE(log().empty());
        // Enter presses the focused button: Chop File, here with the initial texts.
        ::SetFocus(at(SPLIT_Start));
        press({VK_RETURN});
        EXPECT_EQ(log(), Lines{"Error: Input file does not exist."});
    });
}

// The ways in which the focus moves from the input field to another control of the same window.
// Each of them makes the window propose an output name; those in Away do not.
enum class Leave { Tab, ShiftTab, ClickOutput, ClickStatusBox, ClickBrowse };

// One row of the table: the text typed into the input field, the way of leaving it, and the text
// that the output field must then hold.
struct LeaveCase {
    const char* name;
    std::wstring input;
    Leave how;
    std::wstring output;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LeaveCase. Failure messages then show the case's name instead of a dump of its bytes.
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class LeavingTheInputField : public SplitWindow, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheInputField, SuggestsTheOutputName) {
    const LeaveCase& c = GetParam();
    // A mark for "the dialog never came up". An empty string would not serve, because the Browse
    // case expects the output field to be empty.
    std::wstring output_when_clicked = L"not clicked";
    shown([&] {
        type_into(at(SPLIT_Input_filename), c.input);
        // Typing alone proposes nothing; the output field keeps its initial text until the focus
        // leaves the input field.
        EXPECT_EQ(output(), L"Output filename");
        switch (c.how) {
        case Leave::Tab:
            press({VK_TAB});
            break;
        case Leave::ShiftTab:
            press({VK_SHIFT, VK_TAB});
            break;
        case Leave::ClickOutput:
            click(at(SPLIT_Output_filename));
            break;
        case Leave::ClickStatusBox:
            click(at(SPLIT_Status_memo));
            break;
        case Leave::ClickBrowse:
            // The watcher must be set before the click, since the Open dialog is modal and holds
            // up the click until it is closed. Reading the output field while the dialog is still
            // open proves that the proposal was made before the button acted, not after the dialog
            // ended.
            when_shown(dialog_titled(L"Open"), [&](HWND dialog) {
                output_when_clicked = output();
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            });
            click(at(SPLIT_Browse));
            EXPECT_EQ(output_when_clicked, c.output) << "the handler comes before the click";
            break;
        }
        serve_pending();
        EXPECT_EQ(output(), c.output);
    });
}

// The proposal is the typed name without its last extension: "archive.tar.gz" gives "archive.tar",
// while a dot in a folder's name does not count. Only the exact prompt text "Input filename" is
// ignored; another capital or a trailing blank makes it a name like any other. An emptied field
// empties the output field too. The case names become part of the test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingTheInputField,
    ::testing::Values(
        LeaveCase{"TabRemovesTheExtension", L"D:\\data\\disk.img", Leave::Tab, L"D:\\data\\disk"},
        LeaveCase{"ShiftTabLastExtensionOnly", L"archive.tar.gz", Leave::ShiftTab, L"archive.tar"},
        LeaveCase{"ClickOutputDotInAFolder", L"D:\\old.dir\\notes", Leave::ClickOutput, L"D:\\old.dir\\notes"},
        LeaveCase{"ClickStatusBoxOtherCapitals", L"input filename", Leave::ClickStatusBox, L"input filename"},
        LeaveCase{"TabBlankAfterThePromptText", L"Input filename ", Leave::Tab, L"Input filename "},
        LeaveCase{"TabThePromptTextItself", L"Input filename", Leave::Tab, L"Output filename"},
        LeaveCase{"ButtonPressEmptiedFieldBeforeTheClick", L"", Leave::ClickBrowse, L""}),
    [](const auto& info) { return info.param.name; });

// Tab selects the whole of the field it enters once the field it left has given it its text, so
// that what is typed next is the field's whole text.
TEST_F(SplitWindow, KeysTypedAfterTabReplaceTheSuggestedOutputName) {
    shown([&] {
        type_into(at(SPLIT_Input_filename), L"Z:\\in\\big.iso");
        press({VK_TAB});
        EXPECT_EQ(::GetFocus(), at(SPLIT_Output_filename));
        EXPECT_EQ(output(), L"Z:\\in\\big");
        // The keys go to whatever is selected at this point. Had the proposal arrived after the
        // selection was made, the old text would survive beside the new, as in
        // "Z:\\in\\bigZ:\\out\\data.zip".
        type_text(L"Z:\\out\\data.zip");
        EXPECT_EQ(output(), L"Z:\\out\\data.zip");
    });
}

// The ways of leaving or acting that must not propose a name: the window's accelerators, another
// window taking the focus, and the closing of the window.
enum class Away { AltC, AltB, AltM, OtherWindow, CloseWindow };

struct AwayCase {
    const char* name;
    Away how;
};

void PrintTo(const AwayCase& c, std::ostream* out) {
    *out << c.name;
}

class FocusLeavingOtherwise : public SplitWindow, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(FocusLeavingOtherwise, SuggestsNothing) {
    shown([&] {
        // The file is never created, so Alt+C ends in an error line instead of a split. The name
        // has an extension, so a proposal made by mistake would show as a changed output field.
        type_into(at(SPLIT_Input_filename), wide(dir / "missing.img"));
        switch (GetParam().how) {
        case Away::AltC:
            press({VK_MENU, 'C'});
            EXPECT_EQ(log(), Lines{"Error: Input file does not exist."});
            EXPECT_EQ(::GetFocus(), at(SPLIT_Input_filename)) << "an accelerator moves no focus";
            break;
        case Away::AltB: {
            // Without this flag the case would pass even if Alt+B did nothing, because the output
            // field would be unchanged in that event too.
            bool browsed = false;
            when_shown(dialog_titled(L"Open"), [&](HWND dialog) {
                browsed = true;
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            });
            press({VK_MENU, 'B'});
            EXPECT_TRUE(browsed);
            break;
        }
        case Away::AltM:
            press({VK_MENU, 'M'});
            break;
        case Away::OtherWindow: {
            // A plain visible popup is enough to draw the focus away. It is destroyed within the
            // case, so it cannot hold the focus in later tests.
            const HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                                 nullptr, nullptr, nullptr);
            ::SetActiveWindow(other);
            serve_pending();
            EXPECT_NE(::GetFocus(), at(SPLIT_Input_filename));
            ::DestroyWindow(other);
            break;
        }
        case Away::CloseWindow:
            ::PostMessageW(form.handle(), WM_CLOSE, 0, 0);
            break;
        }
        serve_pending();
        EXPECT_EQ(output(), L"Output filename");
    });
    // Checked again after the show has ended, because closing the window takes the focus from the
    // input field as well and must not bring a late proposal.
    EXPECT_EQ(output(), L"Output filename");
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusLeavingOtherwise,
                         ::testing::Values(AwayCase{"AltCStartsTheSplit", Away::AltC},
                                           AwayCase{"AltBBrowses", Away::AltB},
                                           AwayCase{"AltMClosesTheWindow", Away::AltM},
                                           AwayCase{"AnotherWindowTakesTheFocus", Away::OtherWindow},
                                           AwayCase{"TheWindowCloses", Away::CloseWindow}),
                         [](const auto& info) { return info.param.name; });

// Names beyond ASCII pass from the fields to the files and back to the status log unchanged.
TEST_F(SplitWindow, SplitsARealFileIntoItsParts) {
    // The block count stays at its initial 1423, so a part holds 1423 * 1024 = 1457152 bytes. Two
    // such parts leave 85696 of the 3000000 bytes for the third.
    write_file(dir / "données.bin", pattern_bytes(3000000));
    shown([&] {
        set_text(at(SPLIT_Input_filename), wide(dir / "données.bin"));
        set_text(at(SPLIT_Output_filename), wide(dir / "Ωmega.zip"));
        click(at(SPLIT_Start));
        // The sizes are rounded in two ways: the total of 2929.7 K is cut to 2929, while the last
        // part of 83.7 K is reported as 84. The extension typed in the output field gives way to
        // the part numbers and to .sfv.
        EXPECT_EQ(log(),
                  (Lines{"Copying 2929 K bytes...", "File: " + dir / "Ωmega.1" + " written (1423 K bytes written)",
                         "File: " + dir / "Ωmega.2" + " written (1423 K bytes written)",
                         "File: " + dir / "Ωmega.3" + " written (84 K bytes written)",
                         "Finished! Total of 2929 K bytes written.",
                         "Manifest: " + dir / "Ωmega.sfv" + " written (3 parts)."}));
    });
    // The parts joined in order must give back the input byte for byte; the log alone would not
    // show a lost or repeated block.
    EXPECT_EQ(read_file(dir / "Ωmega.1") + read_file(dir / "Ωmega.2") + read_file(dir / "Ωmega.3"),
              pattern_bytes(3000000));
}

// A split into hundreds of parts writes a line a part: the status box takes them a batch at a time,
// a few times a second, and ends with every line.
TEST_F(SplitWindow, ManyPartsReachTheStatusBoxInAFewWrites) {
    // The size is an exact multiple of the part size of 1 K, and such an input gets one more part
    // with nothing in it, number 301.
    constexpr int kParts = 300;
    write_file(dir / "many.bin", pattern_bytes(kParts * 1024));
    int writes = 0;
    // A subclass procedure that counts the messages adding text to the status box and passes every
    // message on, so the box works as usual. It can capture nothing, being used as a plain
    // function pointer, so the counter's address comes in as the reference data. The subclass is
    // removed before the counter goes out of scope.
    const auto count_writes = [](HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR counter) {
        if (message == EM_REPLACESEL)
            ++*reinterpret_cast<int*>(counter);
        return ::DefSubclassProc(box, message, w, l);
    };
    shown([&] {
        ASSERT_TRUE(::SetWindowSubclass(at(SPLIT_Status_memo), count_writes, 1, reinterpret_cast<DWORD_PTR>(&writes)));
        set_text(at(SPLIT_Input_filename), wide(dir / "many.bin"));
        set_text(at(SPLIT_Output_filename), wide(dir / "many"));
        set_text(at(SPLIT_How_many_blocks), L"1");
        const auto start = std::chrono::steady_clock::now();
        click(at(SPLIT_Start));
        // The cast drops the fraction of a second, which the limit on the writes below makes up
        // for. A run of 0.9 s counts as 0 and may still make 5 writes: four for the lost fraction
        // and the final one.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        ::RemoveWindowSubclass(at(SPLIT_Status_memo), count_writes, 1);

        const Lines shown_lines = log();
        // The four lines beyond kParts are the opening line, the empty part's, the total and the
        // manifest's. This has to be an ASSERT, because the loop below indexes the lines.
        ASSERT_EQ(shown_lines.size(), static_cast<std::size_t>(kParts + 4)); // and an empty last part
        EXPECT_EQ(shown_lines.front(), "Copying 300 K bytes...");
        // The opening line has index 0, so the line of part n sits at index n.
        for (int part = 1; part <= kParts; ++part)
            EXPECT_EQ(shown_lines[part],
                      "File: " + dir / ("many." + std::to_string(part)) + " written (1 K bytes written)");
        EXPECT_EQ(shown_lines.back(), "Manifest: " + dir / "many.sfv" + " written (301 parts).");
        // Four batches a second, and the last one when the run ends.
        EXPECT_LE(writes, 4 * seconds + 5) << writes << " writes in " << seconds << " s";
    });
}

// A log of lines longer than the box, more of them than it shows at once: every wrapped line ends
// within the width that the box shows beside its scroll bar.
TEST_F(SplitWindow, LongStatusLinesWrapAtTheWidthTheBoxShows) {
    const std::string name(200, 'n');
    write_file(dir / "data.bin", pattern_bytes(3000));
    shown([&] {
        set_text(at(SPLIT_Input_filename), wide(dir / "data.bin"));
        set_text(at(SPLIT_Output_filename), wide(dir / (name + ".zip")));
        set_text(at(SPLIT_How_many_blocks), L"1");
        click(at(SPLIT_Start));
        ASSERT_EQ(log().size(), 7u);
        ASSERT_EQ(log()[1], "File: " + dir / (name + ".1") + " written (1 K bytes written)");
        const HWND box = at(SPLIT_Status_memo);
        // The client area leaves out the scroll bars, so its right edge is the last column in
        // which text can be seen.
        RECT shown_area{};
        ::GetClientRect(box, &shown_area);
        EXPECT_GT(::SendMessageW(box, EM_GETLINECOUNT, 0, 0), 12);
        EXPECT_LE(text_reach(box), shown_area.right);
        // The lower bound guards the other side: lines wrapped far too early would also stay
        // within the box.
        EXPECT_GT(text_reach(box), shown_area.right * 3 / 4) << "the lines fill the box";
    });
}

TEST_F(SplitWindow, BrowseFillsTheInputFieldFromTheSystemDialog) {
    write_file(dir / "chosen file.bin", "x");
    std::vector<std::wstring> started_with, file_types;
    shown([&] {
        // Builds the action for one appearance of the dialog: it notes what the dialog starts
        // with, then enters the name and confirms, or cancels when the name is empty. The inner
        // lambda copies the name, because the argument is gone by the time the dialog opens; the
        // rest is captured by reference and outlives the dialogs.
        const auto answer = [&](const std::wstring& name) {
            return [&, name](HWND dialog) {
                started_with.push_back(text_of(control(dialog, 0x47C))); // the file name
                const HWND types = control(dialog, 0x470);
                const auto selected = ::SendMessageW(types, CB_GETCURSEL, 0, 0);
                // CB_GETLBTEXTLEN counts without the terminating null, which CB_GETLBTEXT writes
                // all the same. It falls on the terminator that the string keeps behind its last
                // character.
                std::wstring type(static_cast<std::size_t>(::SendMessageW(types, CB_GETLBTEXTLEN, selected, 0)), L'\0');
                ::SendMessageW(types, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(type.data()));
                // Joins the selected type and the length of the list, so one comparison shows both
                // that all files are offered and that there is no other choice.
                file_types.push_back(type + L" of " + std::to_wstring(::SendMessageW(types, CB_GETCOUNT, 0, 0)));
                if (name.empty()) {
                    click(control(dialog, IDCANCEL));
                } else {
                    set_text(control(dialog, 0x47C), name);
                    click(control(dialog, IDOK));
                }
            };
        };
        // A file chosen there proposes the output name as leaving the field does; a cancelled
        // dialog changes nothing.
        when_shown(dialog_titled(L"Open"), answer(wide(dir / "chosen file.bin")));
        click(at(SPLIT_Browse));
        EXPECT_EQ(text_of(at(SPLIT_Input_filename)), wide(dir / "chosen file.bin"));
        EXPECT_EQ(output(), wide(dir / "chosen file"));
        // A text unlike any proposal, so that a cancelled dialog which still proposed a name would
        // be seen to overwrite it.
        set_text(at(SPLIT_Output_filename), L"typed");
        when_shown(dialog_titled(L"Open"), answer(L""));
        click(at(SPLIT_Browse));
        EXPECT_EQ(text_of(at(SPLIT_Input_filename)), wide(dir / "chosen file.bin"));
        EXPECT_EQ(output(), L"typed");
        EXPECT_EQ(::GetFocus(), at(SPLIT_Browse));
    });
    // The second dialog starts with "*.*" again, not with the file chosen in the first.
    EXPECT_EQ(started_with, (std::vector<std::wstring>{L"*.*", L"*.*"}));
    EXPECT_EQ(file_types, (std::vector<std::wstring>{L"All Files (*.*) of 1", L"All Files (*.*) of 1"}));
}

// The prompt's own text, and beneath it the system's reason, which names the file; a split given up
// there ends with a line that names the file and the reason.
TEST_F(SplitWindow, FailurePromptIsItsOwnBox) {
    write_file(dir / "data.bin", "bytes");
    // A share mode of 0 refuses every other opening of the file while this handle lives, which
    // makes the split's own open fail for certain.
    const HANDLE held =
        ::CreateFileW(wide(dir / "data.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> texts;
    shown([&] {
        set_text(at(SPLIT_Input_filename), wide(dir / "data.bin"));
        when_shown(box_with_button(L"&Retry"), [&](HWND box) {
            texts.push_back(text_of(box));
            std::vector<RECT> buttons;
            // Collects the texts in the order of the child windows: the message first, then
            // Cancel, Abort and Retry. With the caption taken before the loop that makes the five
            // texts counted after the run.
            for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                EXPECT_FALSE((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) << "no icon";
                texts.push_back(text_of(child));
                if (class_of(child) == L"Button")
                    buttons.push_back(outer_rect(child));
            }
            // Stops here when a button is missing, since the checks below index all three. They
            // ask for a row from left to right with gaps between the buttons and one common width.
            ASSERT_EQ(buttons.size(), 3u);
            EXPECT_LT(buttons[0].right, buttons[1].left);
            EXPECT_LT(buttons[1].right, buttons[2].left);
            EXPECT_EQ(buttons[0].right - buttons[0].left, buttons[2].right - buttons[2].left);
            EXPECT_EQ(buttons[1].right - buttons[1].left, buttons[2].right - buttons[2].left);
            // The focus starts on Cancel, so the Enter pressed below gives the split up. The
            // window behind is disabled for as long as the box is open.
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(box, IDCANCEL));
            EXPECT_FALSE(::IsWindowEnabled(form.handle()));
            press({VK_RETURN});
        });
        click(at(SPLIT_Start));
    });
    ::CloseHandle(held);
    ASSERT_EQ(texts.size(), 5u);
    const std::wstring first_line = L"File Open Error Try again?\r\n";
    // substr throws when its start lies beyond the end, so the start is held to the length of the
    // text. A message that is too short then fails the comparison below instead of ending the test
    // with an exception.
    const std::wstring reason = texts[1].substr(std::min(first_line.size(), texts[1].size()));
    EXPECT_EQ(texts[1], first_line + reason);
    // Only the beginning is compared, because the system words the rest in its own language.
    EXPECT_EQ(reason.rfind(L"Cannot open file " + wide(dir / "data.bin") + L": ", 0), 0u) << texts[1];
    EXPECT_EQ(std::vector<std::wstring>(texts.begin() + 2, texts.end()),
              (std::vector<std::wstring>{L"Cancel", L"&Abort", L"&Retry"}));
    EXPECT_EQ(texts[0], L"Vorlith");
    EXPECT_EQ(log(), Lines{"Abandoned: " + error_box_text(to_utf8(reason))});
}

// A part handed to the window (Explorer's entry, --split) keeps the proposal of its own set's name;
// "Chop File" then refuses to write that set over it.
TEST_F(SplitWindow, APartHandedInIsNotSplitIntoItsOwnSet) {
    // Each file holds its own name, so any part that was overwritten shows in the joined contents
    // read at the end.
    for (const char* name : {"set.1", "set.2", "set.3"})
        write_file(dir / name, name);
    // The file is handed over before the window is shown, so the proposal has to survive the
    // opening of the window. "set.2" proposes "set", whose parts would include the input itself.
    form.take_file(dir / "set.2");
    shown([&] {
        EXPECT_EQ(output(), wide(dir / "set"));
        press({VK_MENU, 'C'});
        EXPECT_EQ(log(), Lines{"Error: Input file belongs to the set that this split would write."});
    });
    EXPECT_EQ(read_file(dir / "set.1") + read_file(dir / "set.2") + read_file(dir / "set.3"), "set.1set.2set.3");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(dir / "set.sfv")));
}

// Cancel and Abort stay apart here although the test expects the same of both: the run is given up
// with a single log line.
enum class Answer { Cancel, Abort, Retry };

struct PromptCase {
    const char* name;
    std::function<void(HWND box)> answer;
    Answer expected;
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

class FailurePrompt : public SplitWindow, public ::testing::WithParamInterface<PromptCase> {};

// The input file is held by another opener, so the split's open fails and asks.
TEST_P(FailurePrompt, AnswersAsPressed) {
    write_file(dir / "data.bin", pattern_bytes(2500));
    HANDLE held = ::CreateFileW(wide(dir / "data.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Exactly one prompt is expected in every case: a retry finds the file free and does not ask
    // again, and a refusal is not followed by a second question.
    int prompts = 0;
    shown([&] {
        set_text(at(SPLIT_Input_filename), wide(dir / "data.bin"));
        set_text(at(SPLIT_Output_filename), wide(dir / "data.zip"));
        when_shown(box_with_button(L"&Retry"), [&](HWND box) {
            ++prompts;
            ::CloseHandle(held); // a retry now finds the file free
            // Marks the handle as closed, so the clean-up after the run does not close it twice.
            // That clean-up matters when no prompt appeared and the file is still held.
            held = INVALID_HANDLE_VALUE;
            GetParam().answer(box);
        });
        click(at(SPLIT_Start));
    });
    if (held != INVALID_HANDLE_VALUE)
        ::CloseHandle(held);
    EXPECT_EQ(prompts, 1);
    if (GetParam().expected == Answer::Retry) {
        // 2500 bytes are 2.4 K: the total is cut to 2 and the part's size rounded up to 3. At 1423
        // K a part, all of it fits into one.
        EXPECT_EQ(log(), (Lines{"Copying 2 K bytes...", "File: " + dir / "data.1" + " written (3 K bytes written)",
                                "Finished! Total of 2 K bytes written.",
                                "Manifest: " + dir / "data.sfv" + " written (1 part)."}));
    } else {
        ASSERT_EQ(log().size(), 1u) << "the run given up, and why";
        EXPECT_EQ(log()[0].rfind("Abandoned: Cannot open file " + dir / "data.bin" + ": ", 0), 0u) << log()[0];
    }
}

// Copies the keys into the returned function, since the prompt comes up long after the table of
// cases was built.
std::function<void(HWND)> keys(std::vector<WORD> chord) {
    return [chord](HWND) { press(chord); };
}

std::function<void(HWND)> click_button(int id) {
    return [id](HWND box) { click(::GetDlgItem(box, id)); };
}

// A letter answers by itself, with Shift and with Alt alike. Enter, Space, Esc and the close box
// all come to Cancel, so a careless key never aborts or retries.
INSTANTIATE_TEST_SUITE_P(Keys, FailurePrompt,
                         ::testing::Values(PromptCase{"EnterAnswersCancel", keys({VK_RETURN}), Answer::Cancel},
                                           PromptCase{"SpaceAnswersCancel", keys({VK_SPACE}), Answer::Cancel},
                                           PromptCase{"EscAnswersCancel", keys({VK_ESCAPE}), Answer::Cancel},
                                           PromptCase{"CloseBoxAnswersCancel",
                                                      [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); },
                                                      Answer::Cancel},
                                           PromptCase{"ClickCancel", click_button(IDCANCEL), Answer::Cancel},
                                           PromptCase{"LetterA", keys({'A'}), Answer::Abort},
                                           PromptCase{"CapitalA", keys({VK_SHIFT, 'A'}), Answer::Abort},
                                           PromptCase{"AltA", keys({VK_MENU, 'A'}), Answer::Abort},
                                           PromptCase{"ClickAbort", click_button(IDABORT), Answer::Abort},
                                           PromptCase{"LetterR", keys({'R'}), Answer::Retry},
                                           PromptCase{"CapitalR", keys({VK_SHIFT, 'R'}), Answer::Retry},
                                           PromptCase{"AltR", keys({VK_MENU, 'R'}), Answer::Retry},
                                           PromptCase{"ClickRetry", click_button(IDRETRY), Answer::Retry}),
                         [](const auto& info) { return info.param.name; });

// One way of closing the window, with the text the output field must hold afterwards. That text
// tells whether the input field was properly left before the window closed.
struct CloseCase {
    const char* name;
    std::function<void(HWND window)> close;
    std::wstring output; // a mouse press on a button moves the focus there first
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosingTheWindow : public SplitWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheWindow, EndsTheModalShow) {
    shown(
        [&] {
            // Leaves the focus in the input field with a name that would propose "data". The
            // Cancel button's case expects that proposal, and the menu item, the close box and
            // Alt+F4 expect the initial text.
            type_into(at(SPLIT_Input_filename), L"data.img");
            GetParam().close(form.handle());
        },
        Closing::ByBody);
    EXPECT_FALSE(::IsWindowVisible(form.handle()));
    EXPECT_EQ(output(), GetParam().output);
    EXPECT_TRUE(log().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTheWindow,
    ::testing::Values(CloseCase{"CancelButton", [](HWND window) { click(control(window, SPLIT_cancel_button)); },
                                L"data"},
                      CloseCase{"MainMenuItem",
                                [](HWND) {
                                    press({VK_MENU, 'M'});
                                },
                                L"Output filename"},
                      CloseCase{"CloseBox", [](HWND window) { ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); },
                                L"Output filename"},
                      CloseCase{"AltF4",
                                [](HWND) {
                                    press({VK_MENU, VK_F4});
                                },
                                L"Output filename"}),
    [](const auto& info) { return info.param.name; });

// The Recovery menu follows the stored menu bar's items, starts at None, and its choice goes with
// the split.
TEST_F(SplitWindow, RecoveryMenuChoosesTheRecoveryData) {
    write_file(dir / "input.bin", pattern_bytes(5000));
    shown([&] {
        const HMENU bar = ::GetMenu(form.handle());
        ASSERT_EQ(::GetMenuItemCount(bar), 3);
        // Returns the item's text with a star added when it is checked, so text and check mark can
        // be compared as one string.
        const auto caption = [](HMENU menu, int position) {
            wchar_t text[64] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
            const bool checked = ::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_CHECKED;
            return std::wstring(text) + (checked ? L"*" : L"");
        };
        EXPECT_EQ(caption(bar, 2), L"&Recovery");
        const HMENU choices = ::GetSubMenu(bar, 2);
        std::vector<std::wstring> items;
        for (int position = 0; position < ::GetMenuItemCount(choices); ++position)
            items.push_back(caption(choices, position));
        EXPECT_EQ(items, (std::vector<std::wstring>{L"&None*", L"&1 part", L"&2 parts", L"1&0 % of the parts"}));

        ::SendMessageW(form.handle(), WM_COMMAND, ::GetMenuItemID(choices, 2), 0);
        // Both captions are read again to show that the check mark moves: the new choice gains it
        // and None loses it.
        EXPECT_EQ(caption(choices, 2), L"&2 parts*");
        EXPECT_EQ(caption(choices, 0), L"&None");
        set_text(at(SPLIT_Input_filename), wide(dir / "input.bin"));
        set_text(at(SPLIT_Output_filename), wide(dir / "data"));
        // Parts of 2 K cut the 5000 bytes into three: 2048, 2048 and 904.
        set_text(at(SPLIT_How_many_blocks), L"2");
        click(at(SPLIT_Start));
        // Must stop the test when it fails, because the next line steps back two places from the
        // end of the log.
        ASSERT_GE(log().size(), 2u);
        EXPECT_EQ(log().end()[-2], "Recovery: data.par2 and 2 volumes written; any 2 parts can be rebuilt.");
    });
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(dir / "data.vol1+1.par2")));
}

// A drop from Explorer: one file is taken as the input with its output name proposed; several
// files or a folder are refused with a notice and leave the fields as they were.
struct DropCase {
    const char* name;
    std::vector<std::string> dropped; // in the test's folder; "folder" is one
    bool taken;
};

void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs the same drop for every row: a single file must fill both fields, and anything else must
// bring one notice and leave both initial texts.
class DroppingOnTheWindow : public SplitWindow, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppingOnTheWindow, TakesOneFileAndRefusesTheRest) {
    const DropCase& c = GetParam();
    write_file(dir / "données.bin", "data");
    write_file(dir / "other.bin", "more");
    std::filesystem::create_directory(std::filesystem::u8path(dir / "folder"));
    std::vector<std::wstring> paths, notices;
    for (const std::string& name : c.dropped)
        paths.push_back(wide(dir / name));
    // Explorer offers a drop only to windows with this style, so it is checked apart from the drop
    // that the test makes itself.
    EXPECT_TRUE(::GetWindowLongPtrW(form.handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    shown([&] {
        // The notice is awaited only where a refusal is expected. The watcher must be in place
        // before the drop, as the box has to be answered while it is open.
        if (!c.taken)
            when_shown(box_with_button(L"OK"), [&](HWND box) {
                notices.push_back(text_of(::GetWindow(box, GW_CHILD)));
                press({VK_RETURN});
            });
        drop_on(form.handle(), paths);
        EXPECT_EQ(text_of(at(SPLIT_Input_filename)), c.taken ? paths[0] : L"Input filename");
        EXPECT_EQ(output(), c.taken ? wide(dir / "données") : L"Output filename");
    });
    // Comparing the whole list also counts the notices: none for a file that was taken, exactly
    // one for a refusal.
    EXPECT_EQ(notices, c.taken ? std::vector<std::wstring>{} : std::vector<std::wstring>{wide(kSplitDropNotice)});
}

INSTANTIATE_TEST_SUITE_P(Cases, DroppingOnTheWindow,
                         ::testing::Values(DropCase{"OneFile", {"données.bin"}, true},
                                           DropCase{"TwoFiles", {"données.bin", "other.bin"}, false},
                                           DropCase{"AFolder", {"folder"}, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SplitWindow, HelpAsksForTheGuideInTheWindowsName) {
    // The recorder keeps its defaults here, so it answers the contents request with success and
    // raises nothing. Both requests are therefore recorded, in the order they were made, with the
    // window's class as the requester.
    shown([&] { press({VK_MENU, 'H'}); });
    EXPECT_EQ(help.calls,
              (std::vector<std::wstring>{L"TForm1|VORLITH.HLP|3|", L"TForm1|VORLITH.HLP|258|JumpID(\"\",\"Title\")"}));
}

} // namespace
} // namespace vorlith::testing
