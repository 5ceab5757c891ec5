#pragma once

#include <string>

namespace vorlith::testing {

// Runs the reference PAR 2.0 client `par2` with `arguments` in `folder`; its exit status, and what
// it wrote in `output`.
int run_par2(const std::string& folder, const std::string& arguments, std::string* output = nullptr);

} // namespace vorlith::testing
