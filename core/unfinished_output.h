#pragma once

#include "core/block_copier.h"
#include "core/files/file_system.h"
#include "core/procedure_window.h"

#include <memory>
#include <string>

namespace vorlith {

// remove_unfinished_output: a join that stops before its output is whole takes the output back:
// when the run created `output`, the bytes waiting in `copier` are dropped, the file is closed and
// removed, with a line that says so. A stream (a pipe, a device) has passed on what it was given and
// cannot be taken back: a line says that instead.
void remove_unfinished_output(ProcedureWindow& window, FileSystem& files, BlockCopier* copier,
                              std::unique_ptr<File>& output, const std::string& output_name);

} // namespace vorlith
