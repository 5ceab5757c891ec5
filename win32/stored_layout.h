#pragma once

#include "win32/font_faces.h"
#include "win32/layout_colour.h"

#include <string>
#include <vector>

#include <windows.h>

namespace vorlith::win32 {

enum class ControlKind { Label = 1, Edit = 2, Memo = 3, Button = 4 };

// One control of a stored layout; sizes and positions in pixels at 96 dots per inch.
struct ControlLayout {
    ControlKind kind = ControlKind::Label;
    int id = 0;
    RECT bounds{}; // inside the window's client area
    bool read_only = false;
    LayoutColour text_colour = 0;
    LayoutColour background = 0;
    StoredFont font;
    std::wstring text;
};

// A window's stored layout: its caption, outer size at 96 dots per inch (frame, title bar and
// menu bar included), colour and help file, and its controls in tab order.
struct WindowLayout {
    std::wstring caption;
    SIZE outer{};
    LayoutColour colour = 0;
    std::wstring help_file;
    std::vector<ControlLayout> controls;
};

// load_layout: the stored layout named `name` in this program's resources (format:
// resources/layout_format.h). Raises std::runtime_error when it is missing or damaged.
WindowLayout load_layout(const wchar_t* name);

} // namespace vorlith::win32
