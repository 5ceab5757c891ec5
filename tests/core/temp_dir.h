#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vorlith::testing {

// A fresh folder under the system's temporary folder, removed with everything in it. Names are
// UTF-8 texts, as the file layer takes them.
class TempDir {
public:
    TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
    // In `base` instead of the system's temporary folder.
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / std::filesystem::u8path(name)).u8string(); }

private:
    std::filesystem::path path_;
};

// The test data of `size` bytes: a pattern that differs from block to block and from variant to
// variant, so a misplaced block shows.
std::string pattern_bytes(std::int64_t size, unsigned variant = 1);
void write_file(const std::string& name, const std::string& bytes);
std::string read_file(const std::string& name);
// How many files this process holds open: its file descriptors, or on Windows its handles of
// files on disk.
int open_descriptor_count();

} // namespace vorlith::testing
