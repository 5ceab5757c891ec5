// The progress window of a long run.
#include "win32/progress_window.h"

#include "tests/win32/window_driver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <memory>

namespace vorlith::testing {
namespace {

// Opens a progress window over a plain work window and counts the calls to its cancel callback.
// Members are initialised in the order declared, so `work` and `cancelled` must stay ahead of
// `progress`, which uses both.
class ProgressWindow : public ::testing::Test {
protected:
    HWND work = ::CreateWindowExW(0, L"STATIC", L"work", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    int cancelled = 0;
    std::unique_ptr<ProgressView> progress = win32::open_progress_window(work, [this] { ++cancelled; });

    void SetUp() override {
        ::SetActiveWindow(work);
        ASSERT_TRUE(serve_until([&] { return ::GetActiveWindow() == work; }));
    }
    void TearDown() override {
        // Closed before its owner is destroyed, since Windows destroys owned windows along with
        // their owner. After a test that has already reset it, this does nothing.
        progress.reset();
        ::DestroyWindow(work);
    }
    HWND window() const {
        // The title follows the figures last shown, so the run's name is tried first and then the
        // application's. Null if neither is found.
        const HWND named = ::FindWindowW(L"#32770", L"Splitting data.iso");
        return named ? named : ::FindWindowW(L"#32770", L"Vorlith");
    }
    // Serves the window until `done()`, as the run does between its transfers.
    void serve_until_done(const std::function<bool()>& done) {
        // Gives up after 2000 rounds of at most 10 ms of waiting, about 20 seconds, without
        // reporting it, so callers check the outcome themselves.
        for (int i = 0; i < 2000 && !done(); ++i) {
            progress->serve();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
};

TEST_F(ProgressWindow, ShowsTheRunThePartTheBarAndTheFiguresOverTheWorkWindow) {
    progress->show_figures(
        {"Splitting data.iso", "data.2 of 3", 500, "1.0 M bytes of 2.0 M bytes", "2.0 M bytes per second, 1 s left"});
    const HWND shown = window();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(::IsWindowVisible(shown));
    EXPECT_FALSE(::IsWindowEnabled(work));
    EXPECT_EQ(text_of(shown), L"Splitting data.iso");
    EXPECT_NE(child_with_text(shown, L"data.2 of 3"), nullptr);
    EXPECT_NE(child_with_text(shown, L"1.0 M bytes of 2.0 M bytes"), nullptr);
    EXPECT_NE(child_with_text(shown, L"2.0 M bytes per second, 1 s left"), nullptr);
    EXPECT_NE(child_with_text(shown, L"Cancel"), nullptr);
    const HWND bar = ::FindWindowExW(shown, nullptr, PROGRESS_CLASSW, nullptr);
    EXPECT_EQ(::SendMessageW(bar, PBM_GETPOS, 0, 0), 500);
    // With FALSE, PBM_GETRANGE returns the upper limit. The position of 500 out of 1000 is thus
    // half, matching 1.0 of 2.0 M bytes.
    EXPECT_EQ(::SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 1000);

    progress->show_figures({"", "data.3", std::nullopt, "3.0 M bytes", ""});
    EXPECT_TRUE(::GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE) << "without a total the bar just moves";
    EXPECT_NE(child_with_text(shown, L"data.3"), nullptr);
    EXPECT_EQ(text_of(shown), L"Vorlith") << "a run without a name has the application's";
    EXPECT_EQ(cancelled, 0);

    // Destroying the view is what ends the modal state, so the work window is checked right after
    // it.
    progress.reset();
    EXPECT_TRUE(::IsWindowEnabled(work));
}

struct CancelCase {
    const char* name;
    std::function<void(HWND window)> cancel;
};

void PrintTo(const CancelCase& c, std::ostream* out) {
    *out << c.name;
}

class GivingUp : public ProgressWindow, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(GivingUp, CallsCancelAndTheWindowStaysUntilTheRunEnds) {
    progress->show_figures({"Splitting data.iso", "data.1", 10, "figures", ""});
    // Key presses go to the active window, so Esc would miss the progress window if it were sent
    // sooner.
    ASSERT_TRUE(serve_until([&] { return ::GetActiveWindow() == window(); }));
    GetParam().cancel(window());
    // The ways of giving up arrive as messages, so the callback runs only while the window is
    // being served.
    serve_until_done([&] { return cancelled > 0; });
    // Exactly one call, and the window stays visible: giving up only notifies the run, which
    // decides when to close it.
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(::IsWindowVisible(window()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GivingUp,
    ::testing::Values(CancelCase{"CancelButton", [](HWND window) { click(child_with_text(window, L"Cancel")); }},
                      CancelCase{"Esc", [](HWND) { press({VK_ESCAPE}); }},
                      CancelCase{"CloseBox", [](HWND window) { ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      CancelCase{"TheApplicationToldToEnd", [](HWND) { ::PostQuitMessage(5); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProgressWindow, PassesTheRequestToEndOnWhenItGoes) {
    progress->show_figures({"Splitting data.iso", "data.1", 10, "figures", ""});
    ::PostQuitMessage(5);
    // A single call takes the WM_QUIT off the queue and counts it as a cancel.
    progress->serve();
    EXPECT_EQ(cancelled, 1);
    MSG message{};
    // Held back while the window exists, so that other message loops of the run don't end early.
    // PM_NOREMOVE only looks.
    EXPECT_FALSE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    progress.reset();
    EXPECT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code is kept along with the request and given back when the window goes.
    EXPECT_EQ(message.wParam, 5u);
}

} // namespace
} // namespace vorlith::testing
