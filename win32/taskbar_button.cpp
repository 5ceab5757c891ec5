#include "win32/taskbar_button.h"

namespace vorlith::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 0x7A5B;
constexpr ULONGLONG kBarSteps = 1000;

// has_value: true when the button shows a share done in `state`.
bool has_value(TBPFLAG state) {
    return state != TBPF_NOPROGRESS && state != TBPF_INDETERMINATE;
}

// The message by which the shell says that a window's taskbar button exists.
UINT button_created_message() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

ITaskbarList3* make_system_list() {
    ITaskbarList3* list = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                  reinterpret_cast<void**>(&list))))
        return nullptr;
    return list;
}

void flash_window(HWND window) {
    FLASHWINFO flash{sizeof(FLASHWINFO), window, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
    ::FlashWindowEx(&flash);
}

// in_foreground: true when the foreground window is one of this program's.
bool in_foreground() {
    DWORD process = 0;
    const HWND foreground = ::GetForegroundWindow();
    return foreground && ::GetWindowThreadProcessId(foreground, &process) && process == ::GetCurrentProcessId();
}

} // namespace

TaskbarShell& system_taskbar_shell() {
    static TaskbarShell shell{make_system_list, flash_window};
    return shell;
}

TaskbarButton::TaskbarButton(HWND window, TaskbarShell& shell) : window_(window), shell_(shell) {
    // A program that runs with more rights than the shell would also have to let the message
    // through its filter; this one runs with the user's.
    ::SetWindowSubclass(window_, watch, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TaskbarButton::~TaskbarButton() {
    ::RemoveWindowSubclass(window_, watch, kSubclassId);
    clear();
}

LRESULT CALLBACK TaskbarButton::watch(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data) {
    if (message == button_created_message())
        reinterpret_cast<TaskbarButton*>(data)->button_created();
    return ::DefSubclassProc(window, message, w, l);
}

void TaskbarButton::button_created() {
    list_.reset(shell_.make_list ? shell_.make_list() : nullptr);
    if (list_ && FAILED(list_->HrInit()))
        list_.reset();
    if (!list_)
        return;
    list_->SetProgressState(window_, state_);
    if (has_value(state_))
        list_->SetProgressValue(window_, static_cast<ULONGLONG>(permille_), kBarSteps);
}

void TaskbarButton::show(TBPFLAG state, int permille) {
    const bool new_state = state != state_;
    const bool new_value = permille != permille_ || !has_value(state_);
    state_ = state;
    permille_ = permille;
    if (!list_)
        return;
    if (new_state)
        list_->SetProgressState(window_, state);
    if (new_value && has_value(state))
        list_->SetProgressValue(window_, static_cast<ULONGLONG>(permille), kBarSteps);
}

void TaskbarButton::show_progress(std::optional<int> permille) {
    show(permille ? TBPF_NORMAL : TBPF_INDETERMINATE, permille.value_or(0));
}

// A paused or failed run of unknown total shows a whole bar in that colour.
void TaskbarButton::show_paused() {
    show(TBPF_PAUSED, state_ == TBPF_INDETERMINATE ? static_cast<int>(kBarSteps) : permille_);
}

void TaskbarButton::show_failed() {
    show(TBPF_ERROR, state_ == TBPF_INDETERMINATE ? static_cast<int>(kBarSteps) : permille_);
}

void TaskbarButton::clear() {
    show(TBPF_NOPROGRESS, 0);
}

void TaskbarButton::announce_end(const RunEndNote& /*note*/) {
    if (!in_foreground() && shell_.flash)
        shell_.flash(window_);
}

} // namespace vorlith::win32
