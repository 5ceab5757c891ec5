#pragma once

#include "core/files/file_system.h"
#include "core/foreign/part_scheme.h"
#include "core/outcome.h"
#include "core/procedure_window.h"
#include "core/recovery/recovery_service.h"

namespace vorlith {

// run_foreign_verify: checks another tool's set against its check files, writing nothing: the
// line of what was recognised (as the join writes it), the lines of the checks made before a join
// writes anything, "OK: NAME" or the error line of the join's check for each part, a line for a
// part past the recorded ones, and a last line that says whether the set is whole. Finished only
// when it is, and only when some check file could be used; Stopped otherwise; Abandoned when a
// failure prompt was answered Abort or Cancel. A set that is not whole and has PAR 2.0 recovery data
// gets a line from `recovery` saying whether it can be rebuilt.
Outcome run_foreign_verify(ProcedureWindow& window, const ForeignSet& set, FileSystem& files = native_file_system(),
                           PathStyle style = kNativePathStyle, RecoveryService* recovery = nullptr);

} // namespace vorlith
