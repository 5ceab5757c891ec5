#pragma once

#include "core/guard.h"

namespace vorlith {

// The prompt texts of the four guarded file operations, the same in the split and the join.
inline constexpr GuardTexts kOpenTexts{"File Open Error", "Read Error (opening output file)"};
inline constexpr GuardTexts kCreateTexts{"File Create Error", "Write Error (opening output file)"};
inline constexpr GuardTexts kReadTexts{"File Read Error", "Read Error (reading input file)"};
inline constexpr GuardTexts kWriteTexts{"File Write Error", "Read Error (writing output file)"};

} // namespace vorlith
