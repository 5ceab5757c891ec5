#pragma once

#include "temp_dir.h"

#include <filesystem>
#include <string>

namespace vorlith::testing {

// A disk with a few KiB free, to fill up for real; emptied again afterwards. Check mounted() and
// skip when it is false.
// Linux: a tmpfs of that size mounted on a fresh folder, unmounted afterwards; mounting needs root
// (or the right to mount).
// Windows: a fresh folder on the drive that VORLITH_TEST_SMALL_DRIVE names (a small scratch volume:
// the Wine test run maps S: to a tmpfs when it runs as root); a ballast file beside the folder takes
// all of the drive's free space but that many bytes.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why a test that needs the disk cannot run here.
    static const char* unavailable();
    std::string operator/(const std::string& name) const {
        return (folder_ / std::filesystem::u8path(name)).u8string();
    }

private:
    TempDir dir_;                   // Linux: where the tmpfs is mounted
    std::filesystem::path folder_;  // where the files go
    std::filesystem::path ballast_; // Windows: the file that takes up the rest of the drive
    bool mounted_ = false;
};

} // namespace vorlith::testing
