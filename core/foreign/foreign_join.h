#pragma once

#include "core/files/file_system.h"
#include "core/foreign/part_scheme.h"
#include "core/join_procedure.h"
#include "core/outcome.h"
#include "core/procedure_window.h"
#include "core/recovery/recovery_service.h"

namespace vorlith {

// run_foreign_join: joins another tool's set into the output, checked by the set's own check files
// (set_record.h). First a line says what was recognised and what checks it ("Recognised: ..."),
// with a line for each check file or line of one not used; then, as for any set, the lines of the
// checks made before anything is written, "Writing file: ", a "File part: " line for each part and
// "Output file: ". A part or a whole file that does not match its record stops the join: the
// output is removed and no "Output file: " line is written. PAR 2.0 recovery data over the parts
// rebuilds missing or damaged ones once, through `recovery`. Without a count of parts the join
// warns after its last line of a part past a gap and of a short part that another follows; a set
// whose check files could not be used gets a warning too. The parts must lie in one folder:
// no diskette notice is shown.
Outcome run_foreign_join(ProcedureWindow& window, const JoinFields& fields, const ForeignSet& set,
                         FileSystem& files = native_file_system(), PathStyle style = kNativePathStyle,
                         RecoveryService* recovery = nullptr);

// recognised_line: the line that says what was recognised of `set`, its parts `first` to `last`
// (`count` of them), and which check files are used.
std::string recognised_line(const ForeignSet& set, const std::string& first, const std::string& last, std::size_t count,
                            const std::vector<std::string>& sources);

} // namespace vorlith
