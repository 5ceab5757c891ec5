/*
 * Runs a handler after the focus leaves an edit field for another control of the same top-level
 * window. The subclass procedure marks the event due and posts a message, and the handler runs
 * when that message arrives, after the focus change is over.
 */
#include "win32/exit_event.h"

#include "win32/error_box.h"

#include <commctrl.h>

#include <stdexcept>

namespace vorlith::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;

UINT run_exit_message() {
    static const UINT message = ::RegisterWindowMessageW(L"Vorlith.RunExitHandler");
    return message;
}

} // namespace

ExitEvent::ExitEvent(HWND field, std::function<void()> handler) : field_(field), handler_(std::move(handler)) {
    // The subclass keeps a raw pointer to this object, so it must stay at its address until
    // destroyed.
    if (!::SetWindowSubclass(field_, watch, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        throw std::runtime_error("Cannot watch an edit field");
}

ExitEvent::~ExitEvent() {
    ::RemoveWindowSubclass(field_, watch, kSubclassId);
}

void ExitEvent::run_if_due() {
    if (!due_)
        return;
    // Cleared before the call, so a handler that moves the focus or throws is not run again for
    // the same exit.
    due_ = false;
    handler_();
}

LRESULT CALLBACK ExitEvent::watch(HWND field, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
    auto& event = *reinterpret_cast<ExitEvent*>(self);
    if (message == WM_KILLFOCUS) {
        const auto next = reinterpret_cast<HWND>(w);
        const HWND window = ::GetAncestor(field, GA_ROOT);
        // Focus going to another window or program, or nowhere, does not count as an exit.
        if (next && next != field && next != window && ::GetAncestor(next, GA_ROOT) == window) {
            event.due_ = true;
            ::PostMessageW(field, run_exit_message(), 0, 0);
        }
    } else if (message == run_exit_message()) {
        guarded([&event] { event.run_if_due(); });
        return 0;
    }
    return ::DefSubclassProc(field, message, w, l);
}

} // namespace vorlith::win32
