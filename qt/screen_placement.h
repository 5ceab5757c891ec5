#pragma once

class QWidget;

namespace vorlith {

// centre_on_screen: moves `window` to the middle of the screen it is on (the active window's
// screen for a window not yet shown): left = (screen width - window width) / 2, top likewise,
// halves dropped, each raised to 0 if negative. The window's size must be final.
void centre_on_screen(QWidget& window);

// screen_width: the width of the screen a box appears on; boxes wrap their text at half of it.
int screen_width();

} // namespace vorlith
