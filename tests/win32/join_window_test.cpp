// The join window on Windows, made for real and driven through its controls.
#include "win32/join_window.h"

#include "resources/resource_ids.h"
#include "tests/core/temp_dir.h"
#include "tests/win32/recording_help.h"
#include "tests/win32/window_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace vorlith::testing {
namespace {

using Lines = std::vector<std::string>;

// Opens the real join window, works it with key presses, clicks and window messages, and reads its
// fields and log back from the controls. The fixture builds a new form for each test, and shown()
// puts it on screen and runs the test's steps while it is modal. A step that raises a notice or a
// dialog can block until that box closes, so its answer is registered before the step. The answers
// collect what they saw in lists such as notices, which are compared after the window has closed.
// Files are made in a temporary folder and named by their full path.
constexpr wchar_t kMissingPart1Notice[] =
    L"Error: You need to enter a part 1 filename.\r\nHint, use the \"Browse\" button.";
constexpr wchar_t kBlankExtensionNotice[] = L"Error: you can't specify a blank extension.";

class JoinWindow : public ::testing::Test {
protected:
    // Declared before the form, which is built from it: members are built in this order and
    // destroyed in reverse, so the form goes first.
    RecordingHelp help;
    TempDir dir;
    win32::JoinWindow form{help};
    std::vector<std::wstring> notices; // with what the log held when each was shown

    // The form's modal call does not return until the form closes, so it is passed as a function
    // beside the body that runs meanwhile. Checks placed after shown() therefore see the state
    // once the window is gone.
    void shown(const std::function<void()>& body) {
        with_shown(
            form.handle(), [this] { form.show_modal(); }, body);
    }
    HWND at(int id) const { return control(form.handle(), id); }
    Lines log() const { return lines(at(JOIN_Status_Memo)); }
    std::wstring output() const { return text_of(at(JOIN_output_filename)); }
    // Answers the next notice with Enter, noting its text.
    void expect_notice() {
        // Must be called before the action that raises the notice. The text is read from the box's
        // first child window, before Enter closes the box and destroys it.
        when_shown(box_with_button(L"OK"), [this](HWND box) {
            notices.push_back(text_of(::GetWindow(box, GW_CHILD)));
            press({VK_RETURN});
        });
    }
};

TEST_F(JoinWindow, IsBuiltFromItsLayout) {
    shown([&] {
        EXPECT_EQ(text_of(form.handle()), L"Please enter the required info the click \"Join Files\"");
        // The expected frame and places are worked out from the layout's numbers for this very
        // window, not compared as fixed pixels.
        EXPECT_EQ(frame_of(form.handle()), centred_frame(form.handle(), 523, 470));
        EXPECT_EQ(place_of(at(JOIN_extension)), stored_place(form.handle(), {216, 128, 73, 24}));
        EXPECT_EQ(place_of(at(JOIN_Status_Memo)), stored_place(form.handle(), {16, 224, 481, 185}));
        EXPECT_EQ(place_of(at(JOIN_change_extension_button)), stored_place(form.handle(), {304, 128, 185, 25}));
        EXPECT_EQ(text_of(at(JOIN_Part1filename)), L"Part 1 filename");
        EXPECT_EQ(output(), L"Output filename");
        EXPECT_EQ(text_of(at(JOIN_extension)), L"zip");
        EXPECT_EQ(text_of(at(JOIN_change_extension_button)), L"Change File &Extension");
        EXPECT_EQ(text_of(at(JOIN_Label3)), L"Output Filename Extension:");
        // The status box is an ordinary edit field, so the user can type into it; a read-only
        // style would break the notes test below.
        EXPECT_FALSE(::GetWindowLongPtrW(at(JOIN_Status_Memo), GWL_STYLE) & ES_READONLY);
        // The tab order test counts its steps from this first focus.
        EXPECT_EQ(::GetFocus(), at(JOIN_browse_button));
    });
}

// Eight Tabs go once round the window, from the Browse button back to it. The second one leaves
// the part 1 field, which still holds its prompt text, and so raises the single notice.
TEST_F(JoinWindow, AFieldTabbedToBehindANoticeHasItsTextSelected) {
    shown([&] {
        std::vector<int> visited;
        // Registered before the loop because the notice comes up in the middle of it, during the
        // second Tab.
        expect_notice();
        for (int i = 0; i < 8; ++i) {
            press({VK_TAB});
            // Work that the key press left in the message queue is done before the focus is read.
            serve_pending();
            visited.push_back(::GetDlgCtrlID(::GetFocus()));
            if (i == 1) {
                // Starting values that differ from the expected 0 and 15, so a message that fills
                // in nothing fails the test.
                DWORD start = 1, end = 0;
                ::SendMessageW(at(JOIN_output_filename), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                               reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, 0u);
                // The whole of "Output filename" is selected: 6 letters, a space and 8 letters
                // make 15.
                EXPECT_EQ(end, 15u);
            }
        }
        EXPECT_EQ(visited, (std::vector<int>{JOIN_Part1filename, JOIN_output_filename, JOIN_extension,
                                             JOIN_change_extension_button, JOIN_Join_button, JOIN_Cancel_button,
                                             JOIN_Status_Memo, JOIN_browse_button}));
    });
    EXPECT_EQ(notices, std::vector<std::wstring>{kMissingPart1Notice});
    EXPECT_EQ(output(), L"Output filename");
}

// What the two input fields hold before part 1 is left, and what the fields and notices must be
// afterwards.
struct LeaveCase {
    const char* name;
    std::wstring part1;
    std::wstring extension;
    std::wstring output;
    std::wstring extension_after;
    // In the order of showing; an empty list means that no notice may appear.
    std::vector<std::wstring> notices;
};

// The test framework would otherwise print a failing case as raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture is already a test class, so only the parameter interface is added to it.
class LeavingThePart1Field : public JoinWindow, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingThePart1Field, DerivesTheOutputName) {
    const LeaveCase& c = GetParam();
    shown([&] {
        // Set before part 1 is left, since the exit handler reads the extension to build the
        // output name.
        set_text(at(JOIN_extension), c.extension);
        type_into(at(JOIN_Part1filename), c.part1);
        // One answer is registered for each notice expected, before the click that raises it.
        for (std::size_t i = 0; i < c.notices.size(); ++i)
            expect_notice();
        // Moving the focus by mouse is what leaves the part 1 field and runs its exit handler.
        click(at(JOIN_output_filename));
        serve_pending();
        EXPECT_EQ(output(), c.output);
        EXPECT_EQ(text_of(at(JOIN_extension)), c.extension_after);
        EXPECT_EQ(::GetFocus(), at(JOIN_output_filename)) << "a notice holds no focus in the field";
    });
    EXPECT_EQ(notices, c.notices);
}

// Only what follows the last dot of the name is replaced, so backup.tar.1 becomes backup.tar.zip.
// A leading dot is taken off the extension field itself: ".zip" becomes "zip", and "." becomes
// empty, which gives "backup." without a notice. An extension that is blank from the start is
// checked before the part 1 name, so with both at fault only the extension's notice is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingThePart1Field,
    ::testing::Values(
        LeaveCase{"ExtensionReplaced", L"D:\\parts\\backup.1", L"zip", L"D:\\parts\\backup.zip", L"zip", {}},
        LeaveCase{"LastExtensionOnly", L"backup.tar.1", L"zip", L"backup.tar.zip", L"zip", {}},
        LeaveCase{"LeadingDotDropped", L"backup", L".zip", L"backup.zip", L"zip", {}},
        LeaveCase{"SingleDotEmptied", L"backup.1", L".", L"backup.", L"", {}},
        LeaveCase{
            "PromptTextGivesTheNotice", L"Part 1 filename", L"zip", L"Output filename", L"zip", {kMissingPart1Notice}},
        LeaveCase{"BlankExtensionGivesOnlyItsNotice",
                  L"Part 1 filename",
                  L"",
                  L"Output filename",
                  L"",
                  {kBlankExtensionNotice}}),
    [](const auto& info) { return info.param.name; });

// Tab selects the whole of the field it enters once the field it left has given it its text, so
// that what is typed next is the field's whole text.
TEST_F(JoinWindow, KeysTypedAfterTabReplaceTheDerivedOutputName) {
    // If the selection were made before the derived name is put in, the new text would undo it and
    // the typed path would be added to Z:\in\big.zip instead of replacing it.
    shown([&] {
        type_into(at(JOIN_Part1filename), L"Z:\\in\\big.1");
        press({VK_TAB});
        EXPECT_EQ(::GetFocus(), at(JOIN_output_filename));
        EXPECT_EQ(output(), L"Z:\\in\\big.zip");
        type_text(L"Z:\\out\\joined.iso");
        EXPECT_EQ(output(), L"Z:\\out\\joined.iso");
    });
}

TEST_F(JoinWindow, TheExitHandlerAndItsNoticeComeBeforeTheButtonsClick) {
    // Filled with a line no log holds, so the final check for an empty log also proves that the
    // notice was shown.
    Lines log_at_notice{"not shown"};
    shown([&] {
        click(at(JOIN_Part1filename));
        // Not expect_notice(), because the log has to be read while the notice is still up.
        when_shown(box_with_button(L"OK"), [&](HWND box) {
            notices.push_back(text_of(::GetWindow(box, GW_CHILD)));
            log_at_notice = log();
            press({VK_RETURN});
        });
        click(at(JOIN_Join_button));
        serve_pending();
    });
    EXPECT_EQ(notices, std::vector<std::wstring>{kMissingPart1Notice});
    // No join had written a line by the time the notice appeared, so the button's click came
    // second.
    EXPECT_TRUE(log_at_notice.empty());
}

// Alt with a letter presses a button without moving the focus, so part 1 is not left and no output
// name is derived from it.
TEST_F(JoinWindow, AnAcceleratorRunsNoExitHandler) {
    shown([&] {
        // Never created, so the join stops at its first check and leaves the output field alone.
        type_into(at(JOIN_Part1filename), wide(dir / "missing.1"));
        press({VK_MENU, 'J'});
        EXPECT_EQ(log(), Lines{"Error: Part 1 file does not exist."});
        EXPECT_EQ(output(), L"Output filename");
        press({VK_MENU, 'E'});
        // The button works on the output field as it stands: the prompt text has no dot, so ".zip"
        // is added to its end.
        EXPECT_EQ(output(), L"Output filename.zip");
        EXPECT_EQ(::GetFocus(), at(JOIN_Part1filename));
    });
}

// The parts are 1,457,152 bytes twice and the remaining 85,696. Only part 1 is named to the
// window; the join finds data.2 and data.3 by itself.
TEST_F(JoinWindow, JoinsARealSetIntoTheInputAgain) {
    const std::string input = pattern_bytes(3000000);
    write_file(dir / "data.1", input.substr(0, 1457152));
    write_file(dir / "data.2", input.substr(1457152, 1457152));
    write_file(dir / "data.3", input.substr(2914304));
    shown([&] {
        set_text(at(JOIN_Part1filename), wide(dir / "data.1"));
        set_text(at(JOIN_output_filename), wide(dir / "data.zip"));
        click(at(JOIN_Join_button));
        // Sizes are cut down to whole K: 1,457,152 / 1024 is exactly 1423, 85,696 / 1024 is 83.7
        // and gives 83, and 3,000,000 / 1024 is 2929.7 and gives 2929.
        EXPECT_EQ(log(),
                  (Lines{"Writing file: " + dir / "data.zip", "File part: " + dir / "data.1" + " read (1423 K bytes).",
                         "File part: " + dir / "data.2" + " read (1423 K bytes).",
                         "File part: " + dir / "data.3" + " read (83 K bytes).",
                         "Output file: " + dir / "data.zip" + " written (2929 K bytes)."}));
    });
    EXPECT_EQ(read_file(dir / "data.zip"), input);
}

// An existing output file is replaced only after Yes to a question that names it; an Enter at once
// answers No, which keeps the file and ends the join with a line that says so.
TEST_F(JoinWindow, AsksBeforeReplacingAnExistingFile) {
    write_file(dir / "movie.1", "joined");
    write_file(dir / "movie.avi", "the original");
    std::vector<std::wstring> asked;
    shown([&] {
        set_text(at(JOIN_Part1filename), wide(dir / "movie.1"));
        set_text(at(JOIN_output_filename), wide(dir / "movie.avi"));
        // The question is told from a plain notice by its No button.
        when_shown(box_with_button(L"&No"), [&](HWND box) {
            asked.push_back(text_of(::GetWindow(box, GW_CHILD)));
            press({VK_RETURN});
        });
        click(at(JOIN_Join_button));
        EXPECT_EQ(log(), Lines{"Kept the existing output file: " + dir / "movie.avi"});
        EXPECT_EQ(read_file(dir / "movie.avi"), "the original");

        // The first answer served one question only, so the second join needs its own. This one
        // keeps no text, which is why asked ends with a single entry.
        when_shown(box_with_button(L"&No"), [&](HWND) { press({'Y'}); });
        click(at(JOIN_Join_button));
        // The joined file has 6 bytes, which is 0 whole K.
        EXPECT_EQ(log().back(), "Output file: " + dir / "movie.avi" + " written (0 K bytes).");
    });
    EXPECT_EQ(asked, std::vector<std::wstring>{L"Output file already exists:\r\n" + wide(dir / "movie.avi") +
                                               L"\r\nReplace it?"});
    EXPECT_EQ(read_file(dir / "movie.avi"), "joined");
}

TEST_F(JoinWindow, TheDialogListsPart1FilesFirstAndTakesOnlyAFileThatExists) {
    write_file(dir / "data.1", "part");
    std::vector<std::wstring> seen;
    shown([&] {
        when_shown(dialog_titled(L"Open"), [&](HWND dialog) {
            const HWND types = control(dialog, 0x470);
            // The index of the preselected type, used below to mark its entry in the list.
            const auto selected = ::SendMessageW(types, CB_GETCURSEL, 0, 0);
            for (int i = 0; i < ::SendMessageW(types, CB_GETCOUNT, 0, 0); ++i) {
                // The length leaves out the closing null, which the next message writes over the
                // string's own terminator.
                std::wstring type(static_cast<std::size_t>(::SendMessageW(types, CB_GETLBTEXTLEN, i, 0)), L'\0');
                ::SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(type.data()));
                seen.push_back((i == selected ? L"selected: " : L"") + type);
            }
            // A name that does not exist is refused with the dialog's own box.
            when_shown(box_with_button(L"OK"), [&](HWND refusal) {
                // Also the signal that the wait below looks for.
                seen.push_back(L"refused");
                ::PostMessageW(refusal, WM_COMMAND, IDOK, 0);
            });
            set_text(control(dialog, 0x47C), wide(dir / "missing.1"));
            click(control(dialog, IDOK));
            // The second name may be entered only after the refusal has come; until then the
            // dialog is still dealing with the first.
            serve_until([&] { return seen.back() == L"refused"; });
            set_text(control(dialog, 0x47C), wide(dir / "data.1"));
            click(control(dialog, IDOK));
        });
        // Does not return until the dialog has closed, so the fields can be checked directly after
        // it.
        press({VK_MENU, 'B'});
        EXPECT_EQ(text_of(at(JOIN_Part1filename)), wide(dir / "data.1"));
        // The file chosen proposes the output name as leaving the field does.
        EXPECT_EQ(output(), wide(dir / "data.zip"));
    });
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"selected: Part 1 files", L"First parts of other tools' sets",
                                               L"Check files of sets", L"All files", L"refused"}));
}

// Lines longer than the box, more of them than it shows at once: every wrapped line ends within
// the width that the box shows beside its scroll bar.
TEST_F(JoinWindow, LongStatusLinesWrapAtTheWidthTheBoxShows) {
    // More than 200 characters without a break in the file name, so wrapping has to split within a
    // word.
    const std::wstring line = L"File part: " + wide(dir / (std::string(200, 'n') + ".1")) + L" read (1 K bytes).";
    shown([&] {
        const HWND box = at(JOIN_Status_Memo);
        set_text(box, line + L"\r\n" + line + L"\r\n" + line + L"\r\n" + line + L"\r\n" + line);
        RECT shown_area{};
        ::GetClientRect(box, &shown_area);
        // The count is of wrapped rows: five lines making at least 15 rows means three or more
        // each on average.
        EXPECT_GT(::SendMessageW(box, EM_GETLINECOUNT, 0, 0), 14);
        // The client area leaves out the scroll bar, so text within it is not hidden behind the
        // bar.
        EXPECT_LE(text_reach(box), shown_area.right);
        // The lower bound catches a box that wraps far too early, which the upper bound alone
        // would pass.
        EXPECT_GT(text_reach(box), shown_area.right * 3 / 4) << "the lines fill the box";
    });
}

TEST_F(JoinWindow, NotesTypedIntoTheStatusBoxStayUntilTheNextJoin) {
    shown([&] {
        click(at(JOIN_Status_Memo));
        type_text(L"first note");
        // Enter has to start a new line here and not press a button of the window, as the two log
        // lines and the still visible window show.
        press({VK_RETURN});
        type_text(L"second");
        EXPECT_EQ(log(), (Lines{"first note", "second"}));
        EXPECT_TRUE(::IsWindowVisible(form.handle()));
        set_text(at(JOIN_Part1filename), wide(dir / "missing.1"));
        click(at(JOIN_Join_button));
        // A join that fails at once clears the notes too.
        EXPECT_EQ(log(), Lines{"Error: Part 1 file does not exist."});
    });
}

// A drop from Explorer: one part or the set's manifest gives part 1's name and the proposed output
// name; several files or a folder are refused with a notice and leave the fields as they were.
struct DropCase {
    const char* name;
    std::vector<std::string> dropped; // in the test's folder; "folder" is one
    std::string part1;                // empty: refused
};

void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case drops onto a newly built window, so the prompt texts show that a refusal changed
// nothing.
class DroppingOnTheWindow : public JoinWindow, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppingOnTheWindow, TakesOnePartOrManifestAndRefusesTheRest) {
    const DropCase& c = GetParam();
    // The accented names also test the conversion between UTF-8 and Windows names on the way
    // through the drop.
    for (const char* name : {"données.1", "données.2", "données.3", "données.sfv"})
        write_file(dir / name, "data");
    // The folder's path is UTF-8; a plain narrow string would be read in the system's code page.
    std::filesystem::create_directory(std::filesystem::u8path(dir / "folder"));
    std::vector<std::wstring> paths;
    for (const std::string& name : c.dropped)
        paths.push_back(wide(dir / name));
    // Without this style Explorer does not offer the window as a place to drop files.
    EXPECT_TRUE(::GetWindowLongPtrW(form.handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    shown([&] {
        // Registered for refused drops only; an accepted drop must leave notices empty.
        if (c.part1.empty())
            expect_notice();
        drop_on(form.handle(), paths);
        EXPECT_EQ(text_of(at(JOIN_Part1filename)), c.part1.empty() ? L"Part 1 filename" : wide(dir / c.part1));
        EXPECT_EQ(output(), c.part1.empty() ? L"Output filename" : wide(dir / "données.zip"));
    });
    EXPECT_EQ(notices,
              c.part1.empty() ? std::vector<std::wstring>{wide(kJoinDropNotice)} : std::vector<std::wstring>{});
}

// Dropping part 3 or the manifest leads back to données.1, and the initial extension zip gives
// données.zip. A single folder is refused although it is just one path.
INSTANTIATE_TEST_SUITE_P(Cases, DroppingOnTheWindow,
                         ::testing::Values(DropCase{"ThirdPart", {"données.3"}, "données.1"},
                                           DropCase{"Manifest", {"données.sfv"}, "données.1"},
                                           DropCase{"TwoParts", {"données.1", "données.2"}, ""},
                                           DropCase{"AFolder", {"folder"}, ""}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vorlith::testing
