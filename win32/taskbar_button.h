#pragma once

#include "forms/taskbar_view.h"

#include <functional>
#include <memory>
#include <optional>

#include <windows.h>

#include <shobjidl.h>

namespace vorlith::win32 {

// What the taskbar button is driven through: the shell's taskbar list and the flash of a window's
// button. The system's by default (system_taskbar_shell); tests hand in stand-ins.
struct TaskbarShell {
    // make_list: a new taskbar list, one reference of it the caller's, or null where the system has
    // none.
    std::function<ITaskbarList3*()> make_list;
    // flash: makes the taskbar button of `window` ask for attention until the window comes to the
    // foreground.
    std::function<void(HWND window)> flash;
};

// system_taskbar_shell: the shell's taskbar list (CLSID_TaskbarList, in the thread's COM apartment)
// and FlashWindowEx.
TaskbarShell& system_taskbar_shell();

// The taskbar button of a work window: the progress of its long runs as the button's bar, paused
// (yellow) while a notice or failure prompt waits, error (red) when a run stops on a failure, and
// none otherwise; the button flashes when a run ends while no window of the program is in the
// foreground. The taskbar list is taken from `shell` once the shell has sent the window the
// TaskbarButtonCreated message, and told again what to show each time it sends it (after the
// taskbar has restarted); until then the button shows nothing, as on a system without a taskbar.
// The window must outlive this object; whatever it shows goes when it goes.
class TaskbarButton final : public TaskbarView {
public:
    TaskbarButton(HWND window, TaskbarShell& shell);
    ~TaskbarButton() override;
    TaskbarButton(const TaskbarButton&) = delete;
    TaskbarButton& operator=(const TaskbarButton&) = delete;

    void show_progress(std::optional<int> permille) override;
    void show_paused() override;
    void show_failed() override;
    void clear() override;
    void announce_end(const RunEndNote& note) override;

private:
    struct Release {
        void operator()(IUnknown* object) const { object->Release(); }
    };

    static LRESULT CALLBACK watch(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data);
    // button_created: takes the taskbar list and shows on it what the runs show now.
    void button_created();
    // show: `state` at `permille` thousandths; only what changed is sent.
    void show(TBPFLAG state, int permille);

    HWND window_;
    TaskbarShell& shell_;
    std::unique_ptr<ITaskbarList3, Release> list_;
    TBPFLAG state_ = TBPF_NOPROGRESS;
    int permille_ = 0;
};

} // namespace vorlith::win32
