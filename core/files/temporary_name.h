#pragma once

#include <string>

namespace vorlith {

// How many names a file written under a temporary name tries before it gives up: each one that
// another file or a link already holds is passed over, never written through.
inline constexpr unsigned kTemporaryNameAttempts = 100;

// temporary_name: the name under which a file that is to take the name `final_name` is written
// first: `final_name` + `suffix` at the first attempt (0), then with a random tail as well, so
// that names planted beside it cannot make every attempt fail.
std::string temporary_name(const std::string& final_name, const std::string& suffix, unsigned attempt);

} // namespace vorlith
