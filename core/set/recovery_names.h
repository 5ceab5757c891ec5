#pragma once

#include "core/names.h"

#include <string>

namespace vorlith {

// The names of a set's recovery files: the index named like the manifest ("data.par2" beside
// "data.sfv") and its volumes "data.volFIRST+COUNT.par2".

// recovery_index_name: the index file of the set that `set_name` (any part's name, or the split's
// output name) names.
std::string recovery_index_name(const std::string& set_name, PathStyle style = kNativePathStyle);

// is_recovery_volume_name: true when the file name `candidate` (without folder) is the name of a
// volume beside the index file named `index_file_name`: its stem, ".vol", digits, "+", digits and
// ".par2", as the reference client names them (any number of leading zeros; "vol" and "par2" in
// either case, and on Windows the stem too). "data.volume2.par2" is the index of another set.
bool is_recovery_volume_name(const std::string& candidate, const std::string& index_file_name,
                             PathStyle style = kNativePathStyle);

} // namespace vorlith
