#pragma once

#include "temp_dir.h"

#include <string>

namespace vorlith::testing {

// A tmpfs of a few KiB mounted on a fresh folder, to fill up for real; unmounted afterwards.
// Mounting needs root (or the right to mount): check mounted() and skip when it is false.
// Windows makes no volume this small without administrator rights: there it is never mounted.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();

    bool mounted() const { return mounted_; }
    // Why a test that needs the disk cannot run here.
    static const char* unavailable();
    std::string operator/(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
    bool mounted_ = false;
};

} // namespace vorlith::testing
