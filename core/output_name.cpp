/*
 * Judges the name's text first and asks the file system only when its last part could be a file's.
 */
#include "core/output_name.h"

namespace vorlith {

bool names_a_folder(FileSystem& files, const std::string& name, PathStyle style) {
    const std::string file_name = file_name_of(name, style);
    if (file_name.empty() || file_name == "." || file_name == "..")
        return true;
    const auto info = files.inspect(name);
    return info && info->is_folder;
}

} // namespace vorlith
