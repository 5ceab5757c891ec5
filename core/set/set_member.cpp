#include "core/set/set_member.h"

#include "core/set/recovery_names.h"

namespace vorlith {

bool is_file_of_set(FileSystem& files, const FileInfo& file, const std::string& set_name, PathStyle style) {
    const std::string folder = folder_of(set_name, style);
    const std::string index = file_name_of(recovery_index_name(set_name, style), style);
    for (const std::string& name : files.names_in_folder(folder)) {
        if (!is_member_name(name, set_name, style) && !same_file_name(name, index, style) &&
            !is_recovery_volume_name(name, index, style))
            continue;
        const auto member = files.inspect(folder + name);
        if (member && !member->is_folder && member->identity == file.identity)
            return true;
    }
    return false;
}

} // namespace vorlith
