#pragma once

#include "forms/progress_view.h"

#include <functional>
#include <memory>

#include <windows.h>

namespace vorlith::win32 {

// open_progress_window: the progress window of a long run over `work_window`, not yet shown: the
// application title as caption, the part at work, a bar of the bytes done (moving without a total)
// and the figures, and a Cancel button. Once shown it takes input alone. Cancel, Esc and its close
// box call `cancel`; the window itself stays until the object goes, when the run ends. The
// application told to end while it serves counts as Cancel; the request is put back for the
// program's loops when the window goes. Raises std::runtime_error when it cannot be made.
std::unique_ptr<ProgressView> open_progress_window(HWND work_window, std::function<void()> cancel);

} // namespace vorlith::win32
