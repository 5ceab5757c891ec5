#include "small_disk.h"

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

} // namespace vorlith::testing
