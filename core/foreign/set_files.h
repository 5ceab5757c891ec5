#pragma once

#include "core/files/file_system.h"
#include "core/foreign/part_scheme.h"
#include "core/foreign/set_record.h"

#include <string>
#include <vector>

namespace vorlith {

// output_is_in_set: true when writing `output` would change the set: it is named like a part of
// the set (of any number, existing or not), like one of its check files or rclone's metadata
// object, in the set's folder; or it is one of `parts` under another name (a link).
bool output_is_in_set(FileSystem& files, const std::string& output, const ForeignSet& set, const SetRecord& record,
                      const std::vector<std::string>& parts, PathStyle style = kNativePathStyle);

} // namespace vorlith
