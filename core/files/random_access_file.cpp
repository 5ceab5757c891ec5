/*
 * Claims the first free temporary name: temporary_name proposes each candidate and create_new
 * decides whether it is still free.
 */
#include "core/files/random_access_file.h"

#include "core/files/temporary_name.h"
#include "core/recovery/recovery_error.h"

namespace vorlith {

RandomAccessFile RandomAccessFile::create_temporary(const std::string& final_name, const std::string& suffix,
                                                    std::string& name) {
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        name = temporary_name(final_name, suffix, attempt);
        // An empty result moves on to the next name; an exception from create_new ends the search.
        if (auto file = create_new(name))
            return std::move(*file);
    }
    throw RecoveryError("Cannot create a file beside " + final_name + ": every name tried is taken.");
}

} // namespace vorlith
