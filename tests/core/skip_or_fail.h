#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vorlith::testing {

// true where every test must run: `./build.sh test`, which installs everything and runs as root,
// sets VORLITH_REQUIRE_ALL_TESTS. A test that cannot run there is a fault of the machine or of the
// test, not something to pass over.
inline bool all_tests_required() {
    const char* value = std::getenv("VORLITH_REQUIRE_ALL_TESTS");
    return value && *value && std::string(value) != "0";
}

} // namespace vorlith::testing

// SKIP_OR_FAIL(why): ends the test as skipped, saying why, or as failed where every test must run.
#define SKIP_OR_FAIL(why)                                                                                              \
    do {                                                                                                               \
        if (::vorlith::testing::all_tests_required())                                                                  \
            FAIL() << (why) << " (VORLITH_REQUIRE_ALL_TESTS is set: this test must run)";                              \
        else                                                                                                           \
            GTEST_SKIP() << (why);                                                                                     \
    } while (0)
