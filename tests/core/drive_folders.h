#pragma once

#include "temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vorlith::testing {

// Folders for names in the Windows style, on drive letters ("A:", "b:", "D:") and network shares
// (R"(\\a\share)", whose server is named like a diskette drive, which must not count).
// On Windows each is a fresh folder on that drive or share, removed with its files afterwards;
// the drive or share must be there (the Wine test run maps A:, B:, D: and \\a\share to folders of
// its prefix and sets VORLITH_TEST_DRIVES_MAPPED, which makes a missing one a failure instead of a
// skip). Elsewhere such a name is an ordinary file name: "A:\data.1" is a file in the current
// folder. Either way the current folder is a fresh temporary folder while this object lives.
class DriveFolders {
public:
    DriveFolders();
    ~DriveFolders();
    DriveFolders(const DriveFolders&) = delete;
    DriveFolders& operator=(const DriveFolders&) = delete;

    // The folder on `root`, ending in a backslash: "A:\" here, "A:\vorlith-test-123\" on
    // Windows. When it cannot be made, missing() tells why.
    std::string on(const std::string& root);
    // Which roots were not there, for the skip message; empty when all were.
    const std::string& missing() const { return missing_; }

private:
    TempDir current_;
    std::filesystem::path previous_;
    std::vector<std::filesystem::path> made_;
    std::string missing_;
};

} // namespace vorlith::testing
