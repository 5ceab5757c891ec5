#pragma once

#include "core/files/file_system.h"
#include "core/names.h"

#include <string>

namespace vorlith {

// The one line of a run whose output name names a folder: nothing is written then.
inline constexpr char kOutputIsAFolderLine[] = "Error: Output file is a folder; give the name of a file in it.";

// names_a_folder: true when `name`, given as the name of a file to write, names a folder instead:
// it ends in a folder delimiter, its last part is "." or "..", or an existing folder has that name.
bool names_a_folder(FileSystem& files, const std::string& name, PathStyle style = kNativePathStyle);

} // namespace vorlith
