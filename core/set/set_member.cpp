/*
 * Looks for a file among a set's members by walking the set's folder and comparing identities, so
 * a different path to the same file still matches.
 */
#include "core/set/set_member.h"

namespace vorlith {

bool is_file_of_set(FileSystem& files, const FileInfo& file, const std::string& set_name, PathStyle style) {
    const std::string folder = folder_of(set_name, style);
    for (const std::string& name : files.names_in_folder(folder)) {
        if (!is_member_name(name, set_name, style))
            continue;
        const auto member = files.inspect(folder + name);
        if (member && !member->is_folder && member->identity == file.identity)
            return true;
    }
    return false;
}

} // namespace vorlith
