#pragma once

#include "core/files/file_system.h"
#include "core/names.h"

#include <string>

namespace vorlith {

// is_file_of_set: true when `file` is one of the files of the set that `set_name` names, in that
// set's folder: a part of any number or the manifest, whatever name, folder name or link reaches it
// (files are told apart by their identity). Reads the folder once.
bool is_file_of_set(FileSystem& files, const FileInfo& file, const std::string& set_name,
                    PathStyle style = kNativePathStyle);

} // namespace vorlith
