#pragma once

#include "qt/modal_show.h"

#include <memory>
#include <string>

namespace vorlith {

// open_work_window: makes a new `Window` with no owner from its stored layout, shows it modally,
// and releases it when the modal show ends, also when it ends by an error. A window is never
// reused, so each opening starts from the stored initial texts. A `file` that is not empty is
// handed to the window first.
template <class Window> void open_work_window(const std::string& file) {
    const auto release = [](Window* window) { window->deleteLater(); };
    const std::unique_ptr<Window, decltype(release)> window(new Window, release);
    if (!file.empty())
        window->take_file(file);
    show_modal(*window);
}

} // namespace vorlith
