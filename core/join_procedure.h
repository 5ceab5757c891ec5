#pragma once

#include "core/files/file_system.h"
#include "core/names.h"
#include "core/outcome.h"
#include "core/procedure_window.h"
#include "core/recovery/recovery_service.h"

#include <string>

namespace vorlith {

// The join window's suffix to every failure text.
inline constexpr char kJoinPromptSuffix[] = " File access error. Try again?";

// The two field texts of the join window, exactly as they stand.
struct JoinFields {
    std::string part1_name;  // names the set: its extension is replaced by the part numbers
    std::string output_name; // the file to write
};

// run_join: writes parts 1, 2, 3, ... of the set named by part1_name one after the other into the
// output file, until the next part number has no file, after a notice before each part name that
// lies on removable media, reporting in the window's status log. An empty field stops it with no
// line; an output that is one of the set's parts is refused before anything is created. Asks the
// failure prompt when a file operation fails. Every file it opens is closed when it returns; an
// overflowing count raises EIntOverflow to the caller. A set with a manifest whose parts are
// missing, of the wrong size or damaged is rebuilt by `recovery` when it has recovery data, and the
// join goes on; on removable media a line says to copy the set into one folder for that.
Outcome run_join(ProcedureWindow& window, const JoinFields& fields, FileSystem& files = native_file_system(),
                 PathStyle style = kNativePathStyle, RecoveryService* recovery = nullptr);

} // namespace vorlith
