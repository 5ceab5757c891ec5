#pragma once

#include <windows.h>

namespace vorlith::win32 {

// centre_on_screen: moves `window` to the middle of the screen of the program's active window (the
// main screen when there is none): left = (screen width - outer width) / 2, top likewise, halves
// dropped, each raised to 0 if negative. The window's size must be final.
void centre_on_screen(HWND window);

// screen_width: the width of that screen; boxes wrap their texts at half of it.
int screen_width();

} // namespace vorlith::win32
