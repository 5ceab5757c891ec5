#include "small_disk.h"

#ifdef _WIN32

namespace vorlith::testing {

SmallDisk::SmallDisk(std::size_t) {}

SmallDisk::~SmallDisk() = default;

const char* SmallDisk::unavailable() {
    return "no volume of a few KiB can be made on Windows without administrator rights; the full-disk case is "
           "not run";
}

} // namespace vorlith::testing

#else

#include <sys/mount.h>

namespace vorlith::testing {

SmallDisk::SmallDisk(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_)
        ::umount2(dir_.path().c_str(), MNT_DETACH);
}

const char* SmallDisk::unavailable() {
    return "cannot mount a tmpfs here (needs root); the full-disk case is not run";
}

} // namespace vorlith::testing

#endif
