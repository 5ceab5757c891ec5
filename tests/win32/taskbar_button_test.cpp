// The taskbar button of a work window, through a stand-in of the shell's taskbar list that the
// window is handed, on real windows under Wine.
#include "win32/taskbar_button.h"

#include "core/split_procedure.h"
#include "forms/run_names.h"
#include "forms/work_window_run.h"
#include "resources/resource_ids.h"
#include "tests/core/temp_dir.h"
#include "tests/win32/recording_help.h"
#include "tests/win32/started_program.h"
#include "tests/win32/window_driver.h"
#include "win32/form_window.h"
#include "win32/work_window_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

using Calls = std::vector<std::string>;

// A stand-in of the shell's taskbar list: records the calls that matter as "init", "state normal",
// "value 250", ... in `calls`, and answers every call with success.
class RecordingList final : public ITaskbarList3 {
public:
    explicit RecordingList(Calls& calls) : calls_(calls) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_ITaskbarList && iid != IID_ITaskbarList2 && iid != IID_ITaskbarList3) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            calls_.push_back("released");
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE HrInit() override { return record("init"); }
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND, ULONGLONG done, ULONGLONG total) override {
        return record("value " + std::to_string(done) + (total == 1000 ? "" : " of " + std::to_string(total)));
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND, TBPFLAG state) override {
        switch (state) {
        case TBPF_NOPROGRESS:
            return record("state none");
        case TBPF_INDETERMINATE:
            return record("state indeterminate");
        case TBPF_NORMAL:
            return record("state normal");
        case TBPF_ERROR:
            return record("state error");
        case TBPF_PAUSED:
            return record("state paused");
        }
        return record("state ?");
    }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return S_OK; }

private:
    HRESULT record(const std::string& call) {
        calls_.push_back(call);
        return S_OK;
    }

    Calls& calls_;
    ULONG references_ = 1;
};

// The shell as the tests hand it in: a recording list when asked for one, a flash recorded.
struct StandInShell {
    Calls calls;
    win32::TaskbarShell shell{[this] { return new RecordingList(calls); }, [this](HWND) { calls.push_back("flash"); }};
};

// What the shell sends a window once its taskbar button exists.
void button_created(HWND window) {
    ::SendMessageW(window, ::RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
}

class TaskbarButton : public ::testing::Test {
protected:
    HWND window = ::CreateWindowExW(0, L"STATIC", L"work", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                    nullptr, nullptr, nullptr);
    StandInShell shell;

    void TearDown() override { ::DestroyWindow(window); }
};

TEST_F(TaskbarButton, ShowsTheRunOnceTheShellHasMadeTheButtonAndOnlyWhatChanged) {
    {
        win32::TaskbarButton button(window, shell.shell);
        button.show_progress(100);
        EXPECT_EQ(shell.calls, Calls{}) << "no list is asked for before the button exists";

        button_created(window);
        EXPECT_EQ(shell.calls, (Calls{"init", "state normal", "value 100"})) << "what shows already is sent";
        shell.calls.clear();

        button.show_progress(250);
        button.show_progress(250);
        button.show_paused();
        button.show_progress(300);
        button.show_failed();
        button.clear();
        button.show_progress(std::nullopt);
        button.show_paused();
        EXPECT_EQ(shell.calls, (Calls{"value 250", "state paused", "state normal", "value 300", "state error",
                                      "state none", "state indeterminate", "state paused", "value 1000"}));
        shell.calls.clear();

        // The taskbar restarted: a new button, a new list, told again what shows.
        button_created(window);
        EXPECT_EQ(shell.calls, (Calls{"released", "init", "state paused", "value 1000"}));
        shell.calls.clear();
    }
    EXPECT_EQ(shell.calls, (Calls{"state none", "released"})) << "nothing is left showing when it goes";
}

TEST_F(TaskbarButton, FlashesWhenARunEndsWhileAnotherProgramIsInTheForeground) {
    win32::TaskbarButton button(window, shell.shell);
    ::SetForegroundWindow(window);
    ASSERT_TRUE(serve_until([&] { return ::GetForegroundWindow() == window; }));
    button.announce_end({false, "Split finished: big.bin", "Finished!"});
    EXPECT_EQ(shell.calls, Calls{}) << "the user is looking";

    StartedProgram other(L"\"" + build_folder() + L"\\vorlith.exe\"");
    ASSERT_TRUE(other.started());
    const HWND main = other.window_of_class(L"TMain_form");
    ASSERT_NE(main, nullptr);
    ::SetForegroundWindow(main);
    ASSERT_TRUE(serve_until([&] { return ::GetForegroundWindow() == main; }));
    button.announce_end({false, "Split finished: big.bin", "Finished!"});
    EXPECT_EQ(shell.calls, Calls{"flash"});
}

// A work window's run, as the split window runs it, over a window made from the split window's
// layout: its progress on the button, paused while the failure prompt waits, and the failure left
// showing; the progress window named after the run.
class WorkWindowTaskbar : public ::testing::Test, private win32::FormHandler {
protected:
    TempDir dir;
    RecordingHelp help;
    StandInShell shell;
    win32::FormWindow form{L"TForm1", *this};
    win32::WorkWindowServices services{form, form.control(SPLIT_Status_memo), help, shell.shell};

private:
    void command(int) override {}
    void close_requested() override { form.end_modal(); }
};

TEST_F(WorkWindowTaskbar, ShowsTheProgressPausedForThePromptAndTheFailure) {
    write_file(dir / "big.bin", pattern_bytes(3 << 20));
    std::filesystem::create_directory(std::filesystem::u8path(dir / "big.2")); // part 2 cannot be created
    bool titled = false;
    Calls at_prompt;
    with_shown(
        form.handle(), [&] { form.show_modal(); },
        [&] {
            button_created(form.handle());
            when_shown(box_with_button(L"&Abort"), [&](HWND box) {
                at_prompt = shell.calls;
                titled = ::FindWindowW(L"#32770", L"Splitting big.bin") != nullptr;
                click(child_with_text(box, L"&Abort"));
            });
            WorkWindowRun run(services, kSplitPromptSuffix, split_run_names(dir / "big.bin"),
                              std::chrono::milliseconds(0));
            run.end(run_split(run, {dir / "big.bin", dir / "big.zip", "1024"}));
        });
    forget_watchers();

    EXPECT_TRUE(titled) << "the progress window is named after the run";
    EXPECT_EQ(at_prompt, (Calls{"init", "state none", "state normal", "value 333", "state paused"}));
    EXPECT_EQ(shell.calls, (Calls{"init", "state none", "state normal", "value 333", "state paused", "state normal",
                                  "state error"}));
}

// The real program, with the system's taskbar list: once its split window has been told that its
// button exists, a long split (8192 parts) shows on the button and clears it at the end. Under Wine
// the calls reach Wine's own taskbar list, whose debug channel names them (wine_taskbar_test.sh
// checks that); Wine's taskbar itself never tells a window that its button exists.
TEST(RealProgram, SplitsWithTheSystemsTaskbarList) {
    TempDir dir;
    // Long enough to last past the second before the progress window shows, though status lines
    // reach the window in batches.
    write_file(dir / "big.bin", pattern_bytes(8 << 20));
    StartedProgram program(L"\"" + build_folder() + L"\\vorlith.exe\" --split \"" + wide(dir / "big.bin") + L"\"");
    ASSERT_TRUE(program.started());
    const HWND split = program.window_of_class(L"TForm1");
    ASSERT_NE(split, nullptr);
    button_created(split);
    ::SendMessageW(::GetDlgItem(split, SPLIT_How_many_blocks), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1"));
    // Posted: the split runs inside the click, which a sent message would wait for.
    ::PostMessageW(::GetDlgItem(split, SPLIT_Start), BM_CLICK, 0, 0);
    EXPECT_NE(program.window_of_class(L"#32770"), nullptr) << "the progress window";
    const HWND status = ::GetDlgItem(split, SPLIT_Status_memo);
    EXPECT_TRUE(serve_until([&] { return text_in(status).find(L"Manifest: ") != std::wstring::npos; },
                            std::chrono::seconds(200)));
}

} // namespace
} // namespace vorlith::testing
