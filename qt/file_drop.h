#pragma once

#include "forms/file_to_open.h"

#include <functional>
#include <vector>

class QMimeData;
class QWidget;

namespace vorlith {

// dropped_items: the local files and folders that a drag carries, as the window logic takes them
// (UTF-8 paths); nothing when it carries anything else, such as text or a web address.
std::vector<DroppedItem> dropped_items(const QMimeData& data);

// take_file_drops: `window` and every control in it take drops of local files and folders from a
// file manager, and hand them to `take` once the drop is over (so that a notice about the drop does
// not keep the file manager waiting for the drop to end). A drop over an edit field goes to `take`
// too, instead of putting the file's address into the field; other drags reach the controls as before.
void take_file_drops(QWidget& window, std::function<void(const std::vector<DroppedItem>&)> take);

} // namespace vorlith
