/*
 * Keeps the thread's other windows disabled while a modal window is up. The constructor notes the
 * windows it disables and the destructor enables just those, so one that was disabled before stays
 * so and scopes can nest.
 */
#include "win32/modal_scope.h"

namespace vorlith::win32 {

namespace {

struct Search {
    HWND modal;
    std::vector<HWND>* found;
};

BOOL CALLBACK note_other_window(HWND window, LPARAM search_address) {
    const auto& search = *reinterpret_cast<Search*>(search_address);
    // Windows owned by the modal one keep their input.
    if (window != search.modal && ::IsWindowVisible(window) && ::IsWindowEnabled(window) &&
        ::GetWindow(window, GW_OWNER) != search.modal)
        search.found->push_back(window);
    return TRUE;
}

} // namespace

ModalScope::ModalScope(HWND modal) : modal_(modal), active_before_(::GetActiveWindow()) {
    Search search{modal, &disabled_};
    ::EnumThreadWindows(::GetCurrentThreadId(), note_other_window, reinterpret_cast<LPARAM>(&search));
    for (HWND window : disabled_)
        ::EnableWindow(window, FALSE);
}

ModalScope::~ModalScope() {
    // Read before the others are enabled, while the activation is still untouched.
    const bool was_active = ::GetActiveWindow() == modal_;
    for (HWND window : disabled_)
        if (::IsWindow(window))
            ::EnableWindow(window, TRUE);
    if (was_active && active_before_ && ::IsWindow(active_before_) && ::IsWindowVisible(active_before_))
        ::SetActiveWindow(active_before_);
}

} // namespace vorlith::win32
