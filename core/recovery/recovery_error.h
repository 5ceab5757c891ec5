#pragma once

#include <stdexcept>
#include <string>

namespace vorlith {

// A failure of reading or writing recovery data, or recovery data that cannot be used. The message
// is a sentence for the user: which file, and what is wrong with it.
class RecoveryError : public std::runtime_error {
public:
    explicit RecoveryError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vorlith
