// The notice, the failure prompt and the question: the program's own boxes.
#include "forms/join_window_logic.h"
#include "forms/split_window_logic.h"
#include "tests/win32/window_driver.h"
#include "win32/failure_prompt_box.h"
#include "win32/notice_box.h"
#include "win32/question_box.h"
#include "win32/screen_placement.h"
#include "win32/window_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace vorlith::testing {
namespace {

// A window of the program that is active while a box is asked for.
class WithAWindow : public ::testing::Test {
protected:
    // Made while the fixture is constructed, so it already exists when SetUp activates it. Tests
    // read its enabled state to tell whether a box is modal over it.
    HWND window = ::CreateWindowExW(0, L"STATIC", L"window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                    nullptr, nullptr, nullptr, nullptr);
    void SetUp() override {
        ::SetActiveWindow(window);
        // A fatal failure here skips the test body: without an active window, the later check that
        // activation comes back would prove nothing.
        ASSERT_TRUE(serve_until([&] { return ::GetActiveWindow() == window; }));
    }
    void TearDown() override {
        ::DestroyWindow(window);
        // A box ended by a request to end passes the request on; it is not for the next test's box.
        MSG quit{};
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
};

// The static text of a box.
HWND text_control(HWND box) {
    // Direct children are walked in z-order and the first static wins, so a static placed ahead of
    // the text would be read in its place.
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (class_of(child) == L"Static")
            return child;
    return nullptr;
}

// `name` becomes the suffix of the test's name, so it must be unique and hold only letters, digits
// and underscores. `dismiss` runs while the box is up.
struct NoticeCase {
    const char* name;
    std::function<void(HWND box)> dismiss;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

class Notice : public WithAWindow, public ::testing::WithParamInterface<NoticeCase> {};

// show_notice returns only once the box is closed, so the callback is registered first. It copies
// what it sees into the locals, and the checks run after the return.
TEST_P(Notice, IsDismissedAndGivesTheWindowBack) {
    std::wstring caption, text;
    std::vector<std::wstring> buttons;
    // Both start as false, so a callback that never ran fails the checks.
    bool others_disabled = false, centred = false;
    when_shown(of_class(L"#32770"), [&](HWND box) {
        caption = text_of(box);
        text = text_of(text_control(box));
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (class_of(child) == L"Button")
                buttons.push_back(text_of(child));
        // Read while the box is up, since the same window must be enabled again once show_notice
        // has returned.
        others_disabled = !::IsWindowEnabled(window);
        const RECT frame = outer_rect(box);
        // Centred on the whole primary screen, not on the work area, and with the division rounded
        // down: a frame 401 wide on a screen of 1920 must start at 759.
        centred = frame.left == (::GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2 &&
                  frame.top == (::GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2;
        // Dismissing comes last because the controls can't be read once the box has gone.
        GetParam().dismiss(box);
    });
    // The lone \r must come out as \r\n in the static text, as the check below expects.
    win32::show_notice(L"Please insert diskette containing file:\rA:\\data.2");
    EXPECT_EQ(caption, L"Vorlith");
    EXPECT_EQ(text, L"Please insert diskette containing file:\r\nA:\\data.2");
    EXPECT_EQ(buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_TRUE(others_disabled);
    EXPECT_TRUE(centred);
    EXPECT_TRUE(::IsWindowEnabled(window));
    EXPECT_EQ(::GetActiveWindow(), window);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Notice,
    ::testing::Values(NoticeCase{"Enter", [](HWND) { press({VK_RETURN}); }},
                      NoticeCase{"Space", [](HWND) { press({VK_SPACE}); }},
                      NoticeCase{"Esc", [](HWND) { press({VK_ESCAPE}); }},
                      NoticeCase{"CloseBox", [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      NoticeCase{"ClickOK", [](HWND box) { click(::GetDlgItem(box, IDOK)); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(WithAWindow, ALongNoticeWrapsAtBlanksWithinHalfTheScreen) {
    // Ten words of 6 characters and fifty of 7, blanks included, make 410 characters without a
    // line break, so more than one line can only come from wrapping.
    std::wstring words;
    for (int i = 0; i < 60; ++i)
        words += L"word" + std::to_wstring(i) + L' ';
    RECT text{}, line{};
    when_shown(of_class(L"#32770"), [&](HWND box) {
        text = outer_rect(text_control(box));
        const HDC dc = ::GetDC(text_control(box));
        // A fresh DC holds the system font, so the control's own font is selected before
        // measuring; otherwise the size of "word" would not match the text in the box.
        const HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(text_control(box), WM_GETFONT, 0, 0)));
        ::DrawTextW(dc, L"word", -1, &line, DT_CALCRECT | DT_SINGLELINE);
        ::SelectObject(dc, old);
        ::ReleaseDC(text_control(box), dc);
        press({VK_RETURN});
    });
    win32::show_notice(words);
    EXPECT_LE(text.right - text.left, win32::screen_width() / 2);
    // Wrapping at blanks leaves less than a word unused, and four widths of "word" allow for that.
    // With half a screen of 960 and "word" 30 wide, the text must be over 840 and at most 960
    // wide.
    EXPECT_GT(text.right - text.left, win32::screen_width() / 2 - 4 * line.right) << "as wide as it may be";
    // DT_CALCRECT left the height of a single line in `line.bottom`, so twice that means at least
    // two lines.
    EXPECT_GE(text.bottom - text.top, 2 * line.bottom) << "more than one line";
}

// How far the text of `control` (a static text) reaches past its client area, to the right and
// downwards, when it is drawn as the control draws it but without being cut off at its edges: the
// control's font, its client width to wrap at, black on a white canvas larger than the control.
SIZE cut_off(HWND control) {
    RECT client{};
    ::GetClientRect(control, &client);
    const std::wstring text = text_of(control);
    const HDC screen = ::GetDC(control);
    const HDC canvas = ::CreateCompatibleDC(screen);
    // Ink is found up to one client size plus 64 pixels past each edge: a client of 300 by 40
    // gives a canvas of 664 by 144. The 64 also keeps the bitmap from being empty for a client of
    // no size.
    const SIZE room{client.right * 2 + 64, client.bottom * 2 + 64};
    // Made from the control's DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would be monochrome too.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, room.cx, room.cy);
    // The former bitmap and font are kept to be selected back at the end, as a bitmap can't be
    // deleted while a DC holds it.
    const HGDIOBJ old_bitmap = ::SelectObject(canvas, bitmap);
    const HGDIOBJ old_font = ::SelectObject(canvas, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    // A new bitmap has undefined contents, so it is painted white before any pixel that isn't
    // white can count as text.
    const RECT all{0, 0, room.cx, room.cy};
    ::FillRect(canvas, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetTextColor(canvas, RGB(0, 0, 0));
    ::SetBkMode(canvas, TRANSPARENT);
    RECT shown = client;
    // A static text of the left kind draws so (SS_LEFT, SS_NOPREFIX, SS_EDITCONTROL).
    ::DrawTextW(canvas, text.c_str(), -1, &shown,
                DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_NOCLIP);
    // Starting from zero keeps the result from going negative: text that ends inside the client
    // area gives 0, not the room left over.
    SIZE past{0, 0};
    for (int y = 0; y < room.cy; ++y)
        for (int x = 0; x < room.cx; ++x)
            if (::GetPixel(canvas, x, y) != RGB(255, 255, 255)) {
                // The 1 turns a pixel's index into its right edge. In a client 100 wide, ink at x
                // = 99 gives 0 and ink at x = 102 gives 3.
                past.cx = std::max<LONG>(past.cx, x + 1 - client.right);
                past.cy = std::max<LONG>(past.cy, y + 1 - client.bottom);
            }
    ::SelectObject(canvas, old_font);
    ::SelectObject(canvas, old_bitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(canvas);
    ::ReleaseDC(control, screen);
    return past;
}

class NoticeText : public WithAWindow, public ::testing::WithParamInterface<const char*> {};

// Every notice shows its whole text: nothing is cut off at the right or at the bottom, whatever
// the length of its lines (the drop notices are one line that just fits half the screen).
TEST_P(NoticeText, IsNotCutOff) {
    SIZE past{-1, -1};
    when_shown(of_class(L"#32770"), [&](HWND box) {
        // Measured before Enter is pressed, while the control still has its text, font and size.
        past = cut_off(text_control(box));
        press({VK_RETURN});
    });
    win32::show_notice(win32::shown_text(GetParam()));
    EXPECT_LE(past.cx, 0) << "pixels cut off at the right";
    EXPECT_LE(past.cy, 0) << "pixels cut off at the bottom";
}

// The texts cover single lines, lines broken by \r and a long one that must wrap. With no name
// generator, the tests are told apart by their index.
INSTANTIATE_TEST_SUITE_P(Texts, NoticeText,
                         ::testing::Values(kSplitDropNotice, kJoinDropNotice,
                                           "Error: you can't specify a blank extension.",
                                           "Error: You need to enter a part 1 filename.\rHint, use the \"Browse\" "
                                           "button.",
                                           "Please insert destination diskette for file:\rA:\\backup\\data.12",
                                           "A notice long enough to wrap at blanks: every word of it, from the "
                                           "first to the last, is shown in the box, wrapped at half the width of "
                                           "the screen, and none of its lines is cut off at the right edge."));

struct PromptCase {
    const char* name;
    std::function<void(HWND box)> answer;
    RetryChoice expected;
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

class Prompt : public WithAWindow, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(Prompt, GivesTheAnswer) {
    // The box is recognised by its Retry button, and the case's own callback answers it.
    when_shown(box_with_button(L"&Retry"), GetParam().answer);
    EXPECT_EQ(win32::show_failure_prompt_box(L"File Create Error File access error. Try again?"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, Prompt,
                         ::testing::Values(PromptCase{"TabThenEnterAnswersAbort",
                                                      [](HWND) {
                                                          // Two separate presses: Tab moves the focus to
                                                          // Abort, then Enter chooses the button that has it.
                                                          press({VK_TAB});
                                                          press({VK_RETURN});
                                                      },
                                                      RetryChoice::Abort},
                                           PromptCase{"ShiftTabThenSpaceAnswersRetry",
                                                      [](HWND) {
                                                          // Keys in one list form a chord, here Shift held
                                                          // down with Tab, which moves the focus backwards.
                                                          press({VK_SHIFT, VK_TAB});
                                                          press({VK_SPACE});
                                                      },
                                                      RetryChoice::Retry},
                                           PromptCase{"EscWhereverTheFocusIs",
                                                      [](HWND) {
                                                          // The focus is moved off its starting button first,
                                                          // so Esc is shown to cancel from elsewhere too.
                                                          press({VK_TAB});
                                                          press({VK_ESCAPE});
                                                      },
                                                      RetryChoice::Cancel},
                                           PromptCase{"NoAnswerWhenTheApplicationIsToldToEnd",
                                                      [](HWND) { ::PostQuitMessage(7); }, RetryChoice::Cancel}),
                         [](const auto& info) { return info.param.name; });

// The question keeps what it would change unless Yes is chosen: the focus starts on "No".
TEST_F(WithAWindow, QuestionShowsItsTextWithYesAndNoTheFocusOnNo) {
    std::wstring caption, text, focused;
    std::vector<std::wstring> buttons;
    when_shown(box_with_button(L"&No"), [&](HWND box) {
        caption = text_of(box);
        text = text_of(text_control(box));
        // Buttons are collected in z-order, so the comparison below also fixes that Yes comes
        // before No.
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (class_of(child) == L"Button")
                buttons.push_back(text_of(child));
        // GetFocus sees only windows of the calling thread, and it has to be asked before Enter
        // closes the box.
        focused = text_of(::GetFocus());
        press({VK_RETURN});
    });
    EXPECT_FALSE(win32::show_question_box(L"Output file already exists:\rC:\\movie.avi\rReplace it?"));
    EXPECT_EQ(caption, L"Vorlith");
    EXPECT_EQ(text, L"Output file already exists:\r\nC:\\movie.avi\r\nReplace it?");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(buttons, (std::vector<std::wstring>{L"&Yes", L"&No"}));
    EXPECT_EQ(focused, L"&No");
    EXPECT_TRUE(::IsWindowEnabled(window));
}

struct QuestionCase {
    const char* name;
    std::function<void(HWND box)> answer;
    // The expected result: true only for an explicit Yes. Esc, the close box and a request to end
    // all count as No.
    bool yes;
};

void PrintTo(const QuestionCase& c, std::ostream* out) {
    *out << c.name;
}

class Question : public WithAWindow, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(Question, GivesTheAnswer) {
    when_shown(box_with_button(L"&No"), GetParam().answer);
    EXPECT_EQ(win32::show_question_box(L"Output file already exists:\rx\rReplace it?"), GetParam().yes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Question,
    ::testing::Values(QuestionCase{"SpaceAtOnceAnswersNo", [](HWND) { press({VK_SPACE}); }, false},
                      QuestionCase{"EscAnswersNo", [](HWND) { press({VK_ESCAPE}); }, false},
                      QuestionCase{"CloseBoxAnswersNo",
                                   [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
                      QuestionCase{"ShiftTabThenEnterAnswersYes",
                                   [](HWND) {
                                       // The focus starts on No, so one step back reaches Yes and
                                       // Enter then chooses it.
                                       press({VK_SHIFT, VK_TAB});
                                       press({VK_RETURN});
                                   },
                                   true},
                      QuestionCase{"YAnswersYes", [](HWND) { press({'Y'}); }, true},
                      QuestionCase{"AltNAnswersNo",
                                   [](HWND) {
                                       press({VK_MENU, 'N'});
                                   },
                                   false},
                      QuestionCase{"ClickYes", [](HWND box) { click(::GetDlgItem(box, IDYES)); }, true},
                      QuestionCase{"NoAnswerWhenTheApplicationIsToldToEnd", [](HWND) { ::PostQuitMessage(7); }, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(WithAWindow, ABoxEndedByTheRequestToEndPassesTheRequestOn) {
    // PostQuitMessage makes the box's own message loop end without an answer, and that loop takes
    // the WM_QUIT off the queue.
    when_shown(of_class(L"#32770"), [](HWND) { ::PostQuitMessage(7); });
    win32::show_notice(L"Notice");
    MSG message{};
    // Found only if the box posted the request again. Removing it here leaves none for TearDown to
    // clear.
    EXPECT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code given to PostQuitMessage must survive being passed on.
    EXPECT_EQ(message.wParam, 7u);
}

} // namespace
} // namespace vorlith::testing
