#pragma once

#include "core/recovery/gf16.h"
#include "core/recovery/md5.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlith {

// The PAR 2.0 file format: packets of a 64-byte header (magic, length, MD5 of the rest, recovery
// set ID, type) and a body, all numbers little-endian. A set's critical packets (Main, File
// Description, Input File Slice Checksum, Creator) describe its files cut into slices of one size;
// each Recovery Slice packet holds the sum, over every input slice, of the slice times its constant
// raised to the packet's exponent.

constexpr std::size_t kPar2HeaderSize = 64;
// How many input slices a set can have: the constants are the powers of 2 whose logarithms have no
// factor in common with 65535.
constexpr std::uint32_t kPar2MaxInputSlices = 32768;
// How many recovery slices a set can have: the exponents are 0 ... 65534.
constexpr std::uint32_t kPar2MaxRecoverySlices = 65535;

enum class Par2PacketType { Main, FileDescription, SliceChecksum, RecoverySlice, Creator, Other };

// The 16-byte type field of each packet type, and the type that a field names.
const char* par2_type_field(Par2PacketType type);
Par2PacketType par2_packet_type(const char* field);

struct Par2SliceCheck {
    Md5Digest md5{};       // of the slice, the last one padded with zeros to the slice size
    std::uint32_t crc = 0; // CRC-32 of the same bytes
};

// One input file of a set.
struct Par2File {
    Md5Digest id{};
    Md5Digest md5{};     // of the whole file
    Md5Digest md5_16k{}; // of its first 16 KiB (all of it when shorter)
    std::uint64_t size = 0;
    std::string name;
    std::vector<Par2SliceCheck> slices;
};

// What the critical packets say: the slice size and the input files, in the order of the Main
// packet (by File ID), which is the order of the input slices.
struct Par2Description {
    std::uint64_t slice_size = 0;
    Md5Digest set_id{};
    std::vector<Par2File> files;
};

// par2_file_id: a file's ID, the MD5 of its first 16 KiB's MD5, its length and its name.
Md5Digest par2_file_id(const Md5Digest& md5_16k, std::uint64_t size, const std::string& name);
// par2_id_before: the order of File IDs in a set: as 128-bit numbers stored low byte first.
bool par2_id_before(const Md5Digest& a, const Md5Digest& b);
// par2_slice_count: how many slices of `slice_size` bytes a file of `size` bytes has.
std::uint64_t par2_slice_count(std::uint64_t size, std::uint64_t slice_size);
// par2_input_constants: the constants of the first `count` (at most kPar2MaxInputSlices) input slices.
std::vector<Gf16> par2_input_constants(std::uint32_t count);

// par2_describe: sorts the files by ID (each file's ID taken from its checksums and name), and
// gives the set its ID, the MD5 of the Main packet's body.
Par2Description par2_describe(std::uint64_t slice_size, std::vector<Par2File> files);

// par2_packet: a whole packet of the set with the given type and body (length a multiple of 4).
std::string par2_packet(const Md5Digest& set_id, Par2PacketType type, const std::string& body);
// par2_critical_packets: Main, then each file's description and slice checksums, then Creator.
std::string par2_critical_packets(const Par2Description& description);
// par2_recovery_header: the header and exponent of a Recovery Slice packet whose data has the MD5
// state `data_md5` gave after the set ID, type, exponent and data were fed to it (see
// par2_recovery_md5_start).
std::string par2_recovery_header(const Md5Digest& set_id, std::uint32_t exponent, std::uint64_t slice_size,
                                 const Md5Digest& packet_md5);
// par2_recovery_md5_start: an MD5 fed with what a Recovery Slice packet holds before its data.
Md5 par2_recovery_md5_start(const Md5Digest& set_id, std::uint32_t exponent);

// Little-endian numbers in packets.
void put_le(std::string& out, std::uint64_t value, int bytes);
std::uint64_t get_le(const char* in, int bytes);

} // namespace vorlith
