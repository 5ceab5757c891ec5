#pragma once

class QWidget;

namespace vorlith {

// keep_outer_size: makes the size that `window` has now (its stored size) the size of its outer
// frame, title bar and frame included, as soon as the window system tells the frame, and centres
// the frame on the screen again. Where the system tells no frame, the stored size stays the
// window's own. Call once, before the window is first shown.
void keep_outer_size(QWidget& window);

} // namespace vorlith
