#pragma once

#include "core/files/file_system.h"
#include "core/names.h"

#include <string>

namespace vorlith {

// What a set records about the file it came from, for proposing the name of the joined file.
struct SetOrigin {
    // The file's name without folder: as the manifest of Vorlith's set records it; for another
    // tool's set, as its check files record it, else the set's name without the part numbers.
    // Empty when nothing is known, or the record holds no plain file name.
    std::string file_name;
    bool foreign = false; // another tool's set, whose parts' names are not the part-1 rule's
    std::string folder;   // the folder of another tool's set
};

// find_set_origin: the origin of the set that `name` (any of its files) stands for, as the join
// would choose the set. Reads the manifest or the check files quietly: nothing is asked, and a file
// that cannot be read is passed over.
SetOrigin find_set_origin(FileSystem& files, const std::string& name, PathStyle style = kNativePathStyle);

} // namespace vorlith
