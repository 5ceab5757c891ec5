#pragma once

#include "core/files/random_access_file.h"
#include "core/recovery/md5.h"
#include "core/recovery/par2_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlith {

// A recovery volume: the exponents first ... first + count - 1, and its file name.
struct Par2Volume {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::string name;
};

// par2_volume_names: the volumes for `recovery_count` recovery slices beside the index file
// "NAME.par2": 1, 2, 4 ... slices each, named "NAME.volFIRST+COUNT.par2" with as many digits as the
// largest first exponent and the largest count need.
std::vector<Par2Volume> par2_volume_names(const std::string& index_name, std::uint32_t recovery_count);

// Writes a set's index file and recovery volumes, under temporary names until commit(): the
// critical packets at once (in the index, and in each volume after its recovery packets, so that
// any volume describes the set on its own), the recovery data a band at a time as it is made, each
// recovery packet's header last, once its data's MD5 is known. Destroying it before commit() removes what it
// wrote. RecoveryError for every failure.
class Par2Writer {
public:
    Par2Writer(const std::string& index_name, const Par2Description& description, std::uint32_t recovery_count);
    ~Par2Writer();
    Par2Writer(const Par2Writer&) = delete;
    Par2Writer& operator=(const Par2Writer&) = delete;

    // write_band: `size` bytes of every recovery slice at `offset` inside the slices (rows[r] for
    // exponent r). Bands come in order and cover the slices.
    void write_band(std::uint64_t offset, const std::vector<const char*>& rows, std::size_t size);
    // commit: finishes the headers, closes the files and gives them their names: the index first.
    std::vector<std::string> commit();

private:
    struct Output {
        std::string name;
        std::string temporary; // the name it is written under until commit()
        RandomAccessFile file;
    };
    // add_output: a new file written under a temporary name until it takes `name`.
    RandomAccessFile& add_output(const std::string& name);
    std::uint64_t packet_offset(std::uint32_t exponent) const;

    Md5Digest set_id_;
    std::uint64_t slice_size_;
    std::vector<Par2Volume> volumes_;
    std::vector<Output> outputs_; // the index, then the volumes
    std::vector<Md5> packet_md5_; // one per recovery slice
    bool committed_ = false;
};

} // namespace vorlith
