#pragma once

#include "core/recovery/md5.h"
#include "core/recovery/par2_format.h"

#include <cstdint>
#include <string>

namespace vorlith {

// The checksums a set keeps of one input file, taken from its bytes given in order: the MD5 of the
// whole file and of its first 16 KiB, and each slice's MD5 and CRC-32 (the last slice padded with
// zeros). A file of one slice costs one MD5 stream: the slice's MD5 is the whole file's, continued
// over the padding.
class FileChecksums {
public:
    FileChecksums(std::string name, std::uint64_t slice_size);
    void update(const char* data, std::size_t size);
    // finish: the file's entry, its ID included.
    Par2File finish();

private:
    void take(const char* data, std::size_t size); // bytes that stay inside one slice and one side of 16 KiB
    void end_slice();

    Par2File file_;
    std::uint64_t slice_size_;
    Md5 whole_;
    Md5 slice_; // of the current slice, from the second on
    bool head_taken_ = false;
    std::uint64_t in_slice_ = 0; // bytes of the current slice taken
    std::uint32_t slice_crc_ = 0;
};

// md5_16k_of_file: the MD5 of the first 16 KiB of a file (all of it when shorter). RecoveryError.
Md5Digest md5_16k_of_file(const std::string& path);

} // namespace vorlith
