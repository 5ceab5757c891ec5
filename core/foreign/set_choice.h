#pragma once

#include "core/files/file_system.h"
#include "core/foreign/part_scheme.h"

#include <optional>
#include <string>

namespace vorlith {

// Which set a name given to the join or the verify stands for: Vorlith's own (NAME.1, NAME.2 ...
// with its manifest NAME.sfv), another tool's, or both, which the run refuses.
struct SetChoice {
    std::optional<ForeignSet> foreign;   // set when it is another tool's set
    std::optional<std::string> conflict; // set when both are there: the "Error: " line that says so
};

// choose_set: Vorlith's set comes first, as ever: when its part 1 or its manifest is there, the
// name stands for it, unless the name is also a part of another tool's set that is there (a
// conflict). Otherwise the name stands for another tool's set when it is one of its parts, its
// .crc or .check file, rclone's metadata object, or an SFV file or digest list that lists one of
// its parts; else for Vorlith's set, whose join then says what is missing.
SetChoice choose_set(FileSystem& files, const std::string& name, PathStyle style = kNativePathStyle);

// first_part_of: part 1 of the set that `name` stands for, as choose_set decides: for a part or a
// manifest of Vorlith's, part 1 by the part rule; for another tool's set, its first part; nothing
// when it is no set's file.
std::optional<std::string> first_part_of(FileSystem& files, const std::string& name,
                                         PathStyle style = kNativePathStyle);

} // namespace vorlith
