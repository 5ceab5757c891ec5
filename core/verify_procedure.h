#pragma once

#include "core/files/file_system.h"
#include "core/names.h"
#include "core/outcome.h"
#include "core/procedure_window.h"
#include "core/recovery/recovery_service.h"

#include <string>

namespace vorlith {

// run_verify: checks the set that `part_name` names (any part's name, or the set's name with any
// extension) against its manifest, writing nothing: a line for each part it lists ("OK: NAME" or
// the error line of the join's checks), a line for a file numbered past the last part, and a last
// line that says whether the set is whole. Finished only when it is; Stopped when a part or the
// manifest is wrong or missing; Abandoned when a failure prompt was answered Abort or Cancel.
// A set that is not whole and has recovery data gets a line from `recovery` saying whether it can
// be rebuilt.
Outcome run_verify(ProcedureWindow& window, const std::string& part_name, FileSystem& files = native_file_system(),
                   PathStyle style = kNativePathStyle, RecoveryService* recovery = nullptr);

} // namespace vorlith
