#include "small_disk.h"

#ifdef _WIN32

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include <windows.h>

namespace vorlith::testing {

namespace {

// The bytes free on the volume that holds `folder`, or nothing when it cannot tell.
bool free_bytes(const std::filesystem::path& folder, std::uint64_t& free) {
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(folder.wstring().c_str(), &available, nullptr, nullptr))
        return false;
    free = available.QuadPart;
    return true;
}

// Fills `name` with `size` bytes written for real, so that they take up room on the volume.
bool write_ballast(const std::filesystem::path& name, std::uint64_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    const std::vector<char> chunk(std::size_t{1} << 20, 'b');
    while (size > 0 && out) {
        const auto count = static_cast<std::streamsize>(std::min<std::uint64_t>(size, chunk.size()));
        out.write(chunk.data(), count);
        size -= static_cast<std::uint64_t>(count);
    }
    return static_cast<bool>(out.flush());
}

} // namespace

SmallDisk::SmallDisk(std::size_t bytes) {
    const char* drive = std::getenv("VORLITH_TEST_SMALL_DRIVE");
    if (!drive || !*drive)
        return;
    std::random_device entropy;
    folder_ = std::filesystem::u8path(std::string(drive) + "\\vorlith-test-" + std::to_string(entropy()));
    std::error_code error;
    std::uint64_t free = 0;
    if (!std::filesystem::create_directory(folder_, error) || !free_bytes(folder_, free) || free < bytes)
        return;
    // The volume counts whole pages: the ballast leaves `bytes` of them free.
    constexpr std::uint64_t kPage = 4096;
    const std::uint64_t ballast = (free - bytes) / kPage * kPage;
    // Beside the folder, so that the test's own files never meet it.
    ballast_ = folder_;
    ballast_ += ".ballast";
    mounted_ = write_ballast(ballast_, ballast) && free_bytes(folder_, free) && free >= bytes && free < bytes + kPage;
}

SmallDisk::~SmallDisk() {
    std::error_code ignored;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ignored);
    if (!ballast_.empty())
        std::filesystem::remove(ballast_, ignored);
}

const char* SmallDisk::unavailable() {
    return "no small scratch drive: set VORLITH_TEST_SMALL_DRIVE to the letter of a volume of a few MiB (the Wine "
           "test run maps S: to a tmpfs when it runs as root); the full-disk case is not run";
}

} // namespace vorlith::testing

#else

#include <sys/mount.h>

namespace vorlith::testing {

SmallDisk::SmallDisk(std::size_t bytes) : folder_(dir_.path()) {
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
