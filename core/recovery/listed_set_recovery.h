#pragma once

#include "core/files/file_system.h"
#include "core/names.h"
#include "core/procedure_window.h"
#include "core/recovery/recovery_service.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// Recovery data that another tool (par2cmdline, MultiPar) made over the parts of a set that is not
// Vorlith's: an index "NAME.par2" of any name and its volumes "NAME.vol*.par2" beside it. A file
// that the recovery data covers is placed only under the set's part of the same file name, never
// under the name stored inside.

// covered_files: what the index `index_name` says of the files it covers; nothing when it is no
// recovery data that can be read.
std::optional<std::vector<RecoveryService::CoveredFile>> covered_files(const std::string& index_name);

// rebuild_listed_parts: rebuilds the missing and damaged ones of `part_names` in place, with a
// line for each; false after an "Error:" line when they cannot be rebuilt.
bool rebuild_listed_parts(ProcedureWindow& window, FileSystem& files, const std::string& index_name,
                          const std::vector<std::string>& part_names, PathStyle style = kNativePathStyle);

// assess_listed_parts: a line that says whether the recovery data can rebuild the broken parts.
std::string assess_listed_parts(FileSystem& files, const std::string& index_name,
                                const std::vector<std::string>& part_names, PathStyle style = kNativePathStyle);

} // namespace vorlith
