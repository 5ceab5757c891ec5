#pragma once

class QWidget;

namespace vorlith {

// show_modal: centres `window` on the screen, shows it and serves events until it is closed (or
// the application is told to end); meanwhile the program's other windows take no input. The
// window is hidden again when this returns. Every way of closing a work window means cancel, so
// there is no result to give back.
void show_modal(QWidget& window);

} // namespace vorlith
