#pragma once

#include "core/files/file_system.h"
#include "core/names.h"
#include "core/outcome.h"
#include "core/procedure_window.h"

#include <string>

namespace vorlith {

// run_repair: rebuilds in place the missing and damaged parts of the set that `part_name` (any
// part's name) names, from the set's recovery data, as `par2 repair` does, reporting in the
// window's status log: a line for each part that is broken and for each one rebuilt. A rebuilt part
// replaces nothing unless it matches the recovery data and the set's manifest, when there is one.
// Stops on an "Error:" line when there is no recovery data, it cannot be used, or it cannot
// rebuild as many parts as are broken; nothing is written then.
Outcome run_repair(ProcedureWindow& window, const std::string& part_name, FileSystem& files = native_file_system(),
                   PathStyle style = kNativePathStyle);

} // namespace vorlith
