// The Windows program's shell: start-up, the main window and its menu, the work windows opened
// from it, help, the error box and the ways the program ends.
#include "win32/main_window.h"

#include "forms/readable_colour.h"
#include "resources/resource_ids.h"
#include "tests/core/temp_dir.h"
#include "tests/win32/recording_help.h"
#include "tests/win32/window_driver.h"
#include "win32/application_settings.h"
#include "win32/font_faces.h"
#include "win32/help_request.h"
#include "win32/message_loop.h"
#include "win32/split_window.h"
#include "win32/start_up.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorlith::testing {
namespace {

using Lines = std::vector<std::string>;
using Calls = std::vector<std::wstring>;

// Starts the program's shell as the real program does and drives it from the keyboard and mouse,
// through the menu, the work windows, help, the error box and the ways to end. The fixture starts
// a main window for each test, with a help service that records its calls, and waits until that
// window is active, because key presses go to the active window. Opening a work window by a key
// blocks until it closes, so each test first registers what to do in that window and then presses
// the key. Values captured there are checked after the key press returns.
class MainWindow : public ::testing::Test {
protected:
    // Declared before the main window, which is started with it, so that it is destroyed after
    // that window.
    RecordingHelp help;
    TempDir dir;
    std::unique_ptr<win32::MainWindow> main_form = win32::start_up(SW_SHOWNORMAL, help);

    void SetUp() override {
        // Without this wait the first keys of a test could go to another window.
        ASSERT_TRUE(serve_until([&] { return ::GetActiveWindow() == main(); }));
    }
    // Runs before the members are destroyed, so the program no longer points to the main window
    // when that goes away.
    void TearDown() override { win32::set_main_window(nullptr); }
    HWND main() const { return main_form->handle(); }

    // The colours a label of the main window is drawn in: text and background.
    std::pair<COLORREF, COLORREF> colours_of(int label) const {
        // A label asks its parent for its colours by this message just before it draws. Sending it
        // with a memory device context lets the parent's answer be read back without looking at
        // pixels; the colours have to be read before the context is deleted.
        const HDC dc = ::CreateCompatibleDC(nullptr);
        ::SendMessageW(main(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(control(main(), label)));
        const std::pair<COLORREF, COLORREF> colours{::GetTextColor(dc), ::GetBkColor(dc)};
        ::DeleteDC(dc);
        return colours;
    }
};

TEST_F(MainWindow, StartsUpWithItsLayoutTitleAndHelpFile) {
    EXPECT_EQ(win32::application_title(), L"Vorlith");
    EXPECT_EQ(win32::application_help_file(), L"Vorlith.hlp");
    EXPECT_EQ(win32::main_window(), main());
    EXPECT_EQ(text_of(main()), L"Welcome...");
    EXPECT_EQ(frame_of(main()), centred_frame(main(), 249, 167));

    const HMENU menu = ::GetMenu(main());
    std::vector<std::wstring> items;
    // Items are read by position, and their texts keep the "&" that marks the letter used with
    // Alt.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t item[64] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), item, 64, MF_BYPOSITION);
        items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<std::wstring>{L"&Chop a File", L"&Join Files", L"&Quit", L"&Help"}));

    // The place is an array whose first two entries are compared with the layout's left and top,
    // scaled to the window's resolution.
    const Place banner = place_of(control(main(), MAIN_Label1));
    EXPECT_EQ(banner[0], at_window_dpi(main(), 40));
    EXPECT_EQ(banner[1], at_window_dpi(main(), 8));
    EXPECT_EQ(text_of(control(main(), MAIN_Label1)), L"Vorlith");
    EXPECT_EQ(text_of(control(main(), MAIN_Label2)), L"0.06d");
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control(main(), MAIN_Label1), WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    // A negative height gives the size of the characters themselves; a positive one would mean the
    // taller line cell.
    EXPECT_EQ(font.lfHeight, -at_window_dpi(main(), 24));
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_TRUE(font.lfItalic);
    // Compared with the face the program picks for Arial, since a system may not have Arial
    // itself.
    EXPECT_EQ(std::wstring(font.lfFaceName), win32::installed_face(L"Arial"));
    // Read from the system, not written as a number, because it depends on the colour scheme of
    // the machine.
    const COLORREF scroll_bar = ::GetSysColor(COLOR_SCROLLBAR);
    EXPECT_EQ(colours_of(MAIN_Label1), std::make_pair(RGB(0, 0, 255), scroll_bar));
    EXPECT_EQ(colours_of(MAIN_Label2), std::make_pair(::GetSysColor(COLOR_WINDOWTEXT), scroll_bar));
}

// The system's colours for the test's time, as a colour scheme sets them; the old ones come back
// afterwards.
class SystemColours {
public:
    // Both lists must have the same length, because the count of the elements is used to read the
    // colours as well. The old colours are saved before the new ones are set.
    SystemColours(std::vector<int> elements, std::vector<COLORREF> colours) : elements_(std::move(elements)) {
        for (int element : elements_)
            old_.push_back(::GetSysColor(element));
        ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), colours.data());
    }
    // These colours belong to the whole desktop, not just this program. Restoring them in the
    // destructor also covers a test that ends early.
    ~SystemColours() { ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), old_.data()); }

private:
    // Kept for the destructor, which pairs each element with the old colour at the same index.
    std::vector<int> elements_;
    std::vector<COLORREF> old_;
};

// Splits both packed colours into their red, green and blue parts and leaves the ratio to the
// program's own function, the larger the easier to read.
double contrast(COLORREF text, COLORREF background) {
    const auto rgb = [](COLORREF colour) { return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)}; };
    return contrast_ratio(rgb(text), rgb(background));
}

// A dark colour scheme: the stored blue of the title would hardly show on its dark scroll bar
// colour, so it is drawn lighter, enough for 4.5:1; every other label too keeps that contrast.
TEST_F(MainWindow, TitleCanBeReadInADarkColourScheme) {
    // Stays in force to the end of the test, so the split window made further down is built under
    // it as well. By the usual luminance formula pure blue on this grey has only about 1.2:1.
    const SystemColours dark({COLOR_SCROLLBAR, COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT},
                             {RGB(0x42, 0x42, 0x42), RGB(0x35, 0x35, 0x35), RGB(0, 0, 0), RGB(255, 255, 255)});
    for (int label : {MAIN_Label1, MAIN_Label2, MAIN_Label3}) {
        const auto [text, background] = colours_of(label);
        EXPECT_EQ(background, RGB(0x42, 0x42, 0x42));
        EXPECT_GE(contrast(text, background), 4.5) << "label " << label;
    }
    const COLORREF title = colours_of(MAIN_Label1).first;
    // Blue stays full while red and green rise by the same amount, which makes the colour lighter
    // without changing its hue.
    EXPECT_EQ(GetBValue(title), 255) << "still blue";
    EXPECT_EQ(GetRValue(title), GetGValue(title));

    // The work windows' labels and fields follow the scheme.
    win32::SplitWindow split(help);
    // Two labels and two edit fields. Each kind asks for its colours with its own message, so the
    // message is chosen by the control's class.
    for (int id : {SPLIT_Input_fn_label, SPLIT_Note_label, SPLIT_Input_filename, SPLIT_Status_memo}) {
        const HWND shown = control(split.handle(), id);
        const HDC dc = ::CreateCompatibleDC(nullptr);
        ::SendMessageW(split.handle(), class_of(shown) == L"Static" ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                       reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(shown));
        EXPECT_GE(contrast(::GetTextColor(dc), ::GetBkColor(dc)), 4.5) << "split window control " << id;
        ::DeleteDC(dc);
    }
}

// A show state as the system hands it to a starting program, and how the window must then stand.
struct ShowCase {
    const char* name;
    int show_state;
    bool maximised;
    bool minimised;
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

// Not built on the fixture above, which has already started a main window in the normal state.
class StartUpShowState : public ::testing::TestWithParam<ShowCase> {};

TEST_P(StartUpShowState, OpensTheMainWindowAsTheProgramWasStarted) {
    RecordingHelp help;
    const auto main_form = win32::start_up(GetParam().show_state, help);
    // Holds for a minimised window too, since the system counts it as visible.
    EXPECT_TRUE(::IsWindowVisible(main_form->handle()));
    EXPECT_EQ(::IsZoomed(main_form->handle()) != 0, GetParam().maximised);
    EXPECT_EQ(::IsIconic(main_form->handle()) != 0, GetParam().minimised);
    // Has to come before the end of the scope, where the main window is destroyed.
    win32::set_main_window(nullptr);
}

// The two ways to start minimised differ: SW_SHOWMINNOACTIVE opens the window minimised, while
// with SW_MINIMIZE it is expected neither minimised nor maximised.
INSTANTIATE_TEST_SUITE_P(States, StartUpShowState,
                         ::testing::Values(ShowCase{"Maximised", SW_SHOWMAXIMIZED, true, false},
                                           ShowCase{"MinimisedNotActivated", SW_SHOWMINNOACTIVE, false, true},
                                           ShowCase{"Minimised", SW_MINIMIZE, false, false},
                                           ShowCase{"Normal", SW_SHOWNORMAL, false, false}),
                         [](const auto& info) { return info.param.name; });

// A work window by the key that opens it with Alt, its window class, one input field with its
// first text, and its status box.
struct WorkWindowCase {
    const char* name;
    WORD key;
    const wchar_t* window_class;
    int field;
    const wchar_t* initial_text;
    int log;
};

void PrintTo(const WorkWindowCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuOpens : public MainWindow, public ::testing::WithParamInterface<WorkWindowCase> {};

TEST_P(MenuOpens, AFreshModalWorkWindowEachTimeAndReleasesIt) {
    const WorkWindowCase& c = GetParam();
    // The second round shows that nothing is kept: the first one changes the field and the log,
    // and the second must again find the initial text and an empty log.
    for (int opening = 0; opening < 2; ++opening) {
        std::wstring initial_text, log = L"not shown";
        // Starts as the failing value, as does the log text, so a work window that never opens
        // cannot pass.
        bool main_took_input = true;
        when_shown(of_class(c.window_class), [&](HWND work) {
            // A modal window disables its owner while it is up.
            main_took_input = ::IsWindowEnabled(main());
            initial_text = text_of(control(work, c.field));
            log = text_of(control(work, c.log));
            set_text(control(work, c.field), L"changed");
            set_text(control(work, c.log), L"a line");
            // Closes the work window, which lets the key press below return.
            press({VK_MENU, 'M'});
        });
        press({VK_MENU, c.key});
        EXPECT_FALSE(main_took_input);
        EXPECT_EQ(initial_text, c.initial_text);
        EXPECT_EQ(log, L"");
        // The window is looked up by class and must be destroyed, not just hidden.
        EXPECT_EQ(::FindWindowW(c.window_class, nullptr), nullptr) << "released";
        EXPECT_TRUE(::IsWindowEnabled(main()));
        // The next round's keys need the main window to be active again.
        EXPECT_TRUE(serve_until([&] { return ::GetActiveWindow() == main(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Items, MenuOpens,
                         ::testing::Values(WorkWindowCase{"ChopAFile", 'C', L"TForm1", SPLIT_Input_filename,
                                                          L"Input filename", SPLIT_Status_memo},
                                           WorkWindowCase{"JoinFiles", 'J', L"TForm2", JOIN_Part1filename,
                                                          L"Part 1 filename", JOIN_Status_Memo}),
                         [](const auto& info) { return info.param.name; });

// One way to end a work window; close runs while that window is up and has to end it.
struct CloseWayCase {
    const char* name;
    WORD opening_key;
    const wchar_t* window_class;
    std::function<void(HWND work)> close;
};

void PrintTo(const CloseWayCase& c, std::ostream* out) {
    *out << c.name;
}

class AfterAWorkWindowCloses : public MainWindow, public ::testing::WithParamInterface<CloseWayCase> {};

// However the work window ends, the main window is the active one again at once and takes its
// keys without first being clicked.
TEST_P(AfterAWorkWindowCloses, TheMainWindowTakesAltCAtOnce) {
    const CloseWayCase& c = GetParam();
    when_shown(of_class(c.window_class), c.close);
    press({VK_MENU, c.opening_key});
    // The test stops here if the window is still open, because Alt+C would then go to it and not
    // to the main window.
    ASSERT_EQ(::FindWindowW(c.window_class, nullptr), nullptr) << "closed and released";
    bool opened = false;
    when_shown(of_class(L"TForm1"), [&](HWND) {
        opened = true;
        press({VK_MENU, 'M'});
    });
    // Pressed with no wait for the main window to become active, since taking the key at once is
    // what is being tested.
    press({VK_MENU, 'C'});
    EXPECT_TRUE(opened) << "Alt+C opened no split window";
    // If Alt+C opened nothing, the watcher above is still waiting and refers to local variables of
    // this test.
    forget_watchers();
}

// The keys are copied into the returned function, which runs long after this call has ended.
std::function<void(HWND)> press_keys(std::vector<WORD> chord) {
    return [chord](HWND) { press(chord); };
}

void click_close_box(HWND work) {
    click_at(close_box_of(work));
}

// Takes the first item of the work window's own menu, by mouse.
void click_main_menu_item(HWND work) {
    click_at(menu_item_of(work, 0));
}

// Both work windows are closed by button, close box, menu click, Alt+M and Alt+F4. The join window
// has Alt+C besides, which there closes it and does not open a split.
INSTANTIATE_TEST_SUITE_P(Ways, AfterAWorkWindowCloses,
                         ::testing::Values(CloseWayCase{"SplitCancelButton", 'C', L"TForm1",
                                                        [](HWND work) { click(control(work, SPLIT_cancel_button)); }},
                                           CloseWayCase{"SplitCloseBox", 'C', L"TForm1", click_close_box},
                                           CloseWayCase{"SplitMainMenuClicked", 'C', L"TForm1", click_main_menu_item},
                                           CloseWayCase{"SplitAltM", 'C', L"TForm1", press_keys({VK_MENU, 'M'})},
                                           CloseWayCase{"SplitAltF4", 'C', L"TForm1", press_keys({VK_MENU, VK_F4})},
                                           CloseWayCase{"JoinCancelButton", 'J', L"TForm2",
                                                        [](HWND work) { click(control(work, JOIN_Cancel_button)); }},
                                           CloseWayCase{"JoinAltC", 'J', L"TForm2", press_keys({VK_MENU, 'C'})},
                                           CloseWayCase{"JoinCloseBox", 'J', L"TForm2", click_close_box},
                                           CloseWayCase{"JoinMainMenuClicked", 'J', L"TForm2", click_main_menu_item},
                                           CloseWayCase{"JoinAltM", 'J', L"TForm2", press_keys({VK_MENU, 'M'})},
                                           CloseWayCase{"JoinAltF4", 'J', L"TForm2", press_keys({VK_MENU, VK_F4})}),
                         [](const auto& info) { return info.param.name; });

// The parts that the split window writes are the join window's input, so the two must agree on the
// names and contents of a set.
TEST_F(MainWindow, SplitAndJoinThroughTheWindowsGiveTheInputBack) {
    const std::string input = pattern_bytes(3000000, 2);
    write_file(dir / "data.bin", input);
    Lines split_log, join_log;
    when_shown(of_class(L"TForm1"), [&](HWND split) {
        set_text(control(split, SPLIT_Input_filename), wide(dir / "data.bin"));
        // The extension of the output name gives way to the part number: parts.zip leads to
        // parts.1, parts.2 and parts.3.
        set_text(control(split, SPLIT_Output_filename), wide(dir / "parts.zip"));
        click(control(split, SPLIT_Start));
        // Read before the window is cancelled, because the status box is destroyed with it.
        split_log = lines(control(split, SPLIT_Status_memo));
        click(control(split, SPLIT_cancel_button));
    });
    press({VK_MENU, 'C'});
    when_shown(of_class(L"TForm2"), [&](HWND join) {
        set_text(control(join, JOIN_Part1filename), wide(dir / "parts.1"));
        set_text(control(join, JOIN_output_filename), wide(dir / "joined.bin"));
        click(control(join, JOIN_Join_button));
        join_log = lines(control(join, JOIN_Status_Memo));
        press({VK_MENU, 'C'});
    });
    press({VK_MENU, 'J'});

    // Two parts of 1423 K leave 85,696 bytes, or 83.7 K. The split log gives this as 84 and the
    // join log as 83, while both cut the total of 2929.7 K to 2929.
    EXPECT_EQ(
        split_log,
        (Lines{"Copying 2929 K bytes...", "File: " + dir / "parts.1" + " written (1423 K bytes written)",
               "File: " + dir / "parts.2" + " written (1423 K bytes written)",
               "File: " + dir / "parts.3" + " written (84 K bytes written)", "Finished! Total of 2929 K bytes written.",
               "Manifest: " + dir / "parts.sfv" + " written (3 parts)."}));
    EXPECT_EQ(join_log,
              (Lines{"Writing file: " + dir / "joined.bin", "File part: " + dir / "parts.1" + " read (1423 K bytes).",
                     "File part: " + dir / "parts.2" + " read (1423 K bytes).",
                     "File part: " + dir / "parts.3" + " read (83 K bytes).",
                     "Output file: " + dir / "joined.bin" + " written (2929 K bytes)."}));
    EXPECT_EQ(read_file(dir / "joined.bin"), input);
}

// One way to end the program, given the main window's handle for the case that sends it a message.
struct EndCase {
    const char* name;
    std::function<void(HWND main)> end;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class TheProgramEnds : public MainWindow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TheProgramEnds, WithExitCodeZero) {
    GetParam().end(main());
    // Returns only when a request to quit reaches the loop. Such a request may already be waiting
    // from the step before, and the loop's result is its exit code.
    EXPECT_EQ(win32::run_message_loop(), 0);
    EXPECT_EQ(::FindWindowW(L"TForm1", nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TheProgramEnds,
    ::testing::Values(EndCase{"Quit",
                              [](HWND) {
                                  press({VK_MENU, 'Q'});
                              }},
                      EndCase{"CloseBox", [](HWND main) { ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      EndCase{"AltF4",
                              [](HWND) {
                                  press({VK_MENU, VK_F4});
                              }},
                      EndCase{"ToldToEndWhileAWorkWindowIsOpen",
                              [](HWND) {
                                  bool closed_as_cancelled = false;
                                  // The request to quit arrives in the work window's own modal
                                  // loop. That loop has to close the window and also pass the
                                  // request on, or the program's message loop would wait for ever.
                                  when_shown(of_class(L"TForm1"), [&](HWND) { ::PostQuitMessage(0); });
                                  press({VK_MENU, 'C'});
                                  // Checked as soon as the key press returns, before the program's
                                  // message loop has run.
                                  closed_as_cancelled = ::FindWindowW(L"TForm1", nullptr) == nullptr;
                                  EXPECT_TRUE(closed_as_cancelled);
                              }}),
    [](const auto& info) { return info.param.name; });

// How help is asked for, and the class of the window that must appear as the one asking.
struct HelpCase {
    const char* name;
    std::function<void()> ask;
    const wchar_t* requester;
};

void PrintTo(const HelpCase& c, std::ostream* out) {
    *out << c.name;
}

class HelpItem : public MainWindow, public ::testing::WithParamInterface<HelpCase> {};

// One request makes two calls in a fixed order, the first without data and the second with the
// macro that jumps to the title. Each is recorded as window class, help file, command number and
// data.
TEST_P(HelpItem, OpensTheGuideAtItsTitleInTheNameOfItsWindow) {
    GetParam().ask();
    const std::wstring requester = GetParam().requester;
    EXPECT_EQ(help.calls,
              (Calls{requester + L"|VORLITH.HLP|3|", requester + L"|VORLITH.HLP|258|JumpID(\"\",\"Title\")"}));
}

// Asks for help inside a work window and then closes it with Alt+M, without which the opening key
// press would not return.
void help_from(const wchar_t* window_class, WORD opening_key) {
    when_shown(of_class(window_class), [](HWND) {
        press({VK_MENU, 'H'});
        press({VK_MENU, 'M'});
    });
    press({VK_MENU, opening_key});
}

INSTANTIATE_TEST_SUITE_P(Windows, HelpItem,
                         ::testing::Values(HelpCase{"MainWindow",
                                                    [] {
                                                        press({VK_MENU, 'H'});
                                                    },
                                                    L"TMain_form"},
                                           HelpCase{"SplitWindow", [] { help_from(L"TForm1", 'C'); }, L"TForm1"},
                                           HelpCase{"JoinWindow", [] { help_from(L"TForm2", 'J'); }, L"TForm2"}),
                         [](const auto& info) { return info.param.name; });

// With a foreign window active no form can supply a help file. The calls are then made in the main
// window's name with the application's own file, whose mixed-case name tells it from the forms'
// VORLITH.HLP.
TEST_F(MainWindow, HelpWithNoWindowOfTheProgramActiveUsesTheApplicationHelpFile) {
    // A plain system control as a visible top-level window, so that it can become the active one
    // without being a form.
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                         nullptr, nullptr);
    ::SetActiveWindow(other);
    win32::open_help_at_topic("Title", help);
    ::DestroyWindow(other);
    // Quitting help is recorded as a single call without data.
    win32::help_quit(help);
    EXPECT_EQ(help.calls, (Calls{L"TMain_form|Vorlith.hlp|3|", L"TMain_form|Vorlith.hlp|258|JumpID(\"\",\"Title\")",
                                 L"TMain_form|Vorlith.hlp|2|"}));
}

// The message of a failure and the text the error box must show for it.
struct ErrorCase {
    const char* name;
    std::string message;
    std::wstring shown;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class EscapedError : public MainWindow, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(EscapedError, GoesToTheErrorBoxAndTheProgramGoesOn) {
    // Makes the help service fail with this message while a menu command is being handled.
    help.failure = GetParam().message;
    std::wstring caption, text;
    std::vector<std::wstring> buttons;
    bool stop_icon = false;
    when_shown(box_with_button(L"OK"), [&](HWND box) {
        caption = text_of(box);
        // Sorts the box's children by kind: buttons by class, the icon by its static style, and
        // the rest as text. A second button or an extra line of text would therefore show up in
        // the comparison.
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (class_of(child) == L"Button")
                buttons.push_back(text_of(child));
            else if ((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                stop_icon = ::SendMessageW(child, STM_GETICON, 0, 0) ==
                            reinterpret_cast<LRESULT>(::LoadIconW(nullptr, IDI_HAND));
            else
                text += text_of(child);
        }
        // The error box is modal to the main window.
        EXPECT_FALSE(::IsWindowEnabled(main()));
        press({VK_RETURN});
    });
    press({VK_MENU, 'H'});
    EXPECT_EQ(caption, L"Vorlith");
    EXPECT_EQ(text, GetParam().shown);
    EXPECT_EQ(buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_TRUE(stop_icon);
    EXPECT_TRUE(serve_until([&] { return ::GetActiveWindow() == main(); }));
    // Help works again from here, so the same key now tests that the program survived the failure.
    help.failure.reset();
    press({VK_MENU, 'H'});
    // The two calls of one successful request; the failed attempt left no record.
    EXPECT_EQ(help.calls.size(), 2u) << "the next event is handled";
}

// A full stop is added after a letter, so "disk full" becomes "disk full.". It is not doubled, not
// put after a bracket, and not shown alone for an empty message.
INSTANTIATE_TEST_SUITE_P(Messages, EscapedError,
                         ::testing::Values(ErrorCase{"EndsInALetter", "disk full", L"disk full."},
                                           ErrorCase{"EndsInAFullStop", "failed.", L"failed."},
                                           ErrorCase{"EndsInABracket", "(x)", L"(x)"}, ErrorCase{"Empty", "", L""}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vorlith::testing
