#pragma once

#include "forms/work_window_view.h"

#include <string>

namespace vorlith::win32 {

// show_failure_prompt_box: the failure prompt's box: caption the application title, no icon,
// `message` wrapped at blanks, the buttons "Cancel", "&Abort" and "&Retry" from left to right
// with the focus on "Cancel". Esc and closing the box answer Cancel; A answers Abort and R Retry,
// with or without Alt. A box that ends without an answer (the application told to end) answers
// Cancel.
RetryChoice show_failure_prompt_box(const std::wstring& message);

} // namespace vorlith::win32
