#include "win32/error_box.h"

#include "core/error_text.h"
#include "win32/application_settings.h"
#include "win32/window_text.h"

#include <windows.h>

namespace vorlith::win32 {

void show_error_box(const std::string& message) {
    // A window that holds the mouse would not let the box have it.
    ::ReleaseCapture();
    const HWND was_active = ::GetActiveWindow();
    // With no window of the program active, the box still disables all of them.
    const UINT modality = was_active ? MB_APPLMODAL : MB_TASKMODAL;
    ::MessageBoxW(was_active, shown_text(error_box_text(message)).c_str(), application_title().c_str(),
                  MB_OK | MB_ICONSTOP | modality);
    if (was_active && ::IsWindow(was_active) && ::IsWindowVisible(was_active))
        ::SetActiveWindow(was_active);
}

} // namespace vorlith::win32
