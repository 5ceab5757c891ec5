/*
 * Gives a test a fresh current folder and names on chosen roots, and undoes both at the end. The
 * constructor enters the temporary folder and the destructor leaves it before anything is removed.
 * On Windows, on() makes a folder and records it for the destructor to delete; elsewhere it only
 * forms a name.
 */
#include "drive_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <system_error>

namespace vorlith::testing {

DriveFolders::DriveFolders() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(current_.path());
}

DriveFolders::~DriveFolders() {
    // Windows removes no folder that is some process's current folder.
    std::filesystem::current_path(previous_);
    // With an error code, remove_all reports a file-system error without throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    for (const auto& folder : made_)
        std::filesystem::remove_all(folder, ignored);
}

#ifdef _WIN32

std::string DriveFolders::on(const std::string& root) {
    std::random_device entropy;
    const std::string folder = root + "\\vorlith-test-" + std::to_string(entropy()) + "\\";
    std::error_code error;
    if (std::filesystem::create_directory(std::filesystem::u8path(folder), error)) {
        made_.push_back(std::filesystem::u8path(folder));
        return folder;
    }
    const std::string why = root + " is not there (" + error.message() + "): map it to a scratch folder to run this";
    if (std::getenv("VORLITH_TEST_DRIVES_MAPPED"))
        ADD_FAILURE() << why;
    missing_ += (missing_.empty() ? "" : "; ") + why;
    return folder;
}

#else

std::string DriveFolders::on(const std::string& root) {
    return root + "\\";
}

#endif

} // namespace vorlith::testing
