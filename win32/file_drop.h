#pragma once

#include "forms/file_to_open.h"

#include <vector>

#include <windows.h>

namespace vorlith::win32 {

// dropped_items: what a drop on a window (WM_DROPFILES) holds, each path in UTF-8 with whether it
// names a folder. The drop's memory is released in every case, also when reading it fails.
std::vector<DroppedItem> dropped_items(HDROP drop);

} // namespace vorlith::win32
