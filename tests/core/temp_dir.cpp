#include "temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vorlith::testing {

TempDir::TempDir(const std::filesystem::path& base) {
    std::random_device entropy;
    std::mt19937 random(entropy());
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base / ("vorlith-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(path_, error))
            return;
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.u8string());
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests make files read-only; give the owner write access back so that they can go.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string pattern_bytes(std::int64_t size, unsigned variant) {
    std::mt19937 generator(variant);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(std::filesystem::u8path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + name);
}

std::string read_file(const std::string& name) {
    std::ifstream in(std::filesystem::u8path(name), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifdef _WIN32

int open_descriptor_count() {
    // Handle values are multiples of 4 that the system gives out from a compact table, so the
    // search ends after a long run of values that are no handle. Handles of other kinds (registry
    // keys, events, the system's own) come and go and are not counted.
    int count = 0;
    int misses = 0;
    for (std::uintptr_t value = 4; misses < 1024; value += 4) {
        const auto handle = reinterpret_cast<HANDLE>(value);
        DWORD flags = 0;
        if (!::GetHandleInformation(handle, &flags)) {
            ++misses;
            continue;
        }
        misses = 0;
        if (::GetFileType(handle) == FILE_TYPE_DISK)
            ++count;
    }
    return count;
}

#else

int open_descriptor_count() {
    int count = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

#endif

} // namespace vorlith::testing
