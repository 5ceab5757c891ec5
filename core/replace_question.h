#pragma once

#include "core/files/file_system.h"
#include "core/procedure_window.h"

#include <string>

namespace vorlith {

// The question before a run writes over a file that exists, naming it.
std::string replace_question(const std::string& file_name);
// The line of a run that ends because the user kept that file.
std::string kept_file_line(const std::string& file_name);

// may_write_over: true when a run may create `name`: nothing is there, or something that is not a
// plain file (a FIFO, a device, the standard output), which is written to as it is; or a plain file
// that the user, asked replace_question, agreed to replace. After No, the run's last line
// (kept_file_line) is appended and false returned: nothing has been touched.
bool may_write_over(ProcedureWindow& window, FileSystem& files, const std::string& name);

} // namespace vorlith
