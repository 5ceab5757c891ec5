#pragma once

#include "core/recovery/checksum_pipeline.h"
#include "core/recovery/md5.h"
#include "core/recovery/par2_format.h"
#include "core/recovery/recovery_band.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// One input file of a set whose recovery data is being made: the name stored in the set, where to
// read it, its length and the MD5 of its first 16 KiB (which with the name and length fix its
// place among the input slices).
struct RecoveryInput {
    std::string name;
    std::string path;
    std::uint64_t size = 0;
    Md5Digest md5_16k{};
};

// What the recovery data should be: `recovery_count` slices of `slice_size` bytes (a multiple of
// 4), made in at most `memory_limit` bytes of sums.
struct RecoveryShape {
    std::uint64_t slice_size = 0;
    std::uint32_t recovery_count = 0;
    std::size_t memory_limit = std::size_t{64} << 20;
};

// recovery_slice_size: the slice size for input files of these lengths: the longest rounded up to
// a multiple of 4, so that each file is one slice and one recovery slice rebuilds any one lost file.
std::uint64_t recovery_slice_size(const std::vector<std::uint64_t>& sizes);

// Makes a set's recovery data from its input files' bytes as they pass: give each file's bytes in
// order between begin_file() and end_file(), in any order of files, then write(). The checksums
// are always taken on the way; the recovery sums too when all recovery slices fit in the memory
// limit. Otherwise write() makes them a band of positions at a time, reading the inputs again.
// RecoveryError for every failure; invalid_argument for shapes the format cannot hold.
class RecoveryBuilder {
public:
    RecoveryBuilder(std::vector<RecoveryInput> inputs, RecoveryShape shape);

    bool sums_as_bytes_pass() const { return band_ != nullptr; }
    void begin_file(std::size_t input);
    void update(const char* data, std::size_t size);
    void end_file();
    // check_files: waits for the checksums of every file given, and checks that each file had the
    // length and beginning it was planned with. RecoveryError when one had not.
    void check_files();
    // write: the index file `index_name` and its volumes; the names written, the index first.
    std::vector<std::string> write(const std::string& index_name);

private:
    void add_even(const char* data, std::size_t size);
    void make_sums_by_bands(class Par2Writer& writer);

    std::vector<RecoveryInput> inputs_;
    RecoveryShape shape_;
    std::vector<std::uint32_t> exponents_;
    std::vector<std::uint32_t> first_slice_; // per input: the number of its first input slice
    std::vector<Gf16> constants_;
    ChecksumPipeline checksums_;
    std::vector<Par2File> checked_; // when every file's checksums are in
    std::unique_ptr<RecoveryBand> band_;
    // The file being given.
    std::size_t current_ = 0;
    std::uint64_t position_ = 0;
    std::optional<char> odd_byte_;
    std::vector<Gf16> factors_;
};

// create_recovery_files: recovery data for existing files (name in the set, path), as `par2
// create` makes it over them: `recovery_count` slices beside `index_name`; empty files are left
// out. The names written.
std::vector<std::string> create_recovery_files(const std::vector<std::pair<std::string, std::string>>& files,
                                               const std::string& index_name, std::uint32_t recovery_count,
                                               std::size_t memory_limit = std::size_t{64} << 20);

} // namespace vorlith
