#pragma once

#include <vector>

#include <windows.h>

namespace vorlith::win32 {

// While a ModalScope lives, `modal` is the only window of the program that takes input: every
// other visible, enabled top-level window of the thread is disabled. When it goes, they are enabled again
// and, if `modal` was still the active window, the window that was active before is again.
class ModalScope {
public:
    explicit ModalScope(HWND modal);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    HWND modal_;
    HWND active_before_;
    std::vector<HWND> disabled_;
};

} // namespace vorlith::win32
