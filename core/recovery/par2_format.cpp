/*
 * Turns the description of a set into PAR2 packet bytes, and holds the number, ID and type helpers
 * that reading shares. par2_describe must come first: it fixes the file order and the set ID that
 * the packets carry. Recovery slices are made in steps, so that their data need not be held here:
 * start the MD5 with par2_recovery_md5_start, feed it the data, then pass the finished digest to
 * par2_recovery_header.
 */
#include "core/recovery/par2_format.h"

#include <algorithm>
#include <cstring>

namespace vorlith {

namespace {

constexpr char kMagic[8] = {'P', 'A', 'R', '2', '\0', 'P', 'K', 'T'};
constexpr char kCreator[] = "Created by Vorlith";

// The rows stand in the order of Par2PacketType, whose values index them. Other has no row, so it
// must not be passed to par2_type_field. The fields fill all 16 bytes and are not C strings to be
// measured by their zeros.
const char kTypes[][16] = {
    {'P', 'A', 'R', ' ', '2', '.', '0', '\0', 'M', 'a', 'i', 'n', '\0', '\0', '\0', '\0'},
    {'P', 'A', 'R', ' ', '2', '.', '0', '\0', 'F', 'i', 'l', 'e', 'D', 'e', 's', 'c'},
    {'P', 'A', 'R', ' ', '2', '.', '0', '\0', 'I', 'F', 'S', 'C', '\0', '\0', '\0', '\0'},
    {'P', 'A', 'R', ' ', '2', '.', '0', '\0', 'R', 'e', 'c', 'v', 'S', 'l', 'i', 'c'},
    {'P', 'A', 'R', ' ', '2', '.', '0', '\0', 'C', 'r', 'e', 'a', 't', 'o', 'r', '\0'},
};

void put_digest(std::string& out, const Md5Digest& digest) {
    out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// A text padded with zeros to a multiple of 4 bytes.
void put_padded(std::string& out, const std::string& text) {
    out += text;
    // The outer remainder keeps a full multiple unpadded: 18 characters get 2 zeros, 8 get none.
    out.append((4 - text.size() % 4) % 4, '\0');
}

// Gives the first 32 of the 64 header bytes; callers add the set ID and the type. `length` counts
// the whole packet, header included.
std::string packet_header(std::uint64_t length, const Md5Digest& packet_md5) {
    std::string header(kMagic, sizeof kMagic);
    put_le(header, length, 8);
    put_digest(header, packet_md5);
    return header;
}

} // namespace

const char* par2_type_field(Par2PacketType type) {
    return kTypes[static_cast<int>(type)];
}

Par2PacketType par2_packet_type(const char* field) {
    for (int type = 0; type < 5; ++type)
        if (std::memcmp(field, kTypes[type], 16) == 0)
            return static_cast<Par2PacketType>(type);
    return Par2PacketType::Other;
}

void put_le(std::string& out, std::uint64_t value, int bytes) {
    // Low byte first: 0x1234 in 4 bytes becomes 34 12 00 00. Bits above `bytes` are dropped.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

std::uint64_t get_le(const char* in, int bytes) {
    std::uint64_t value = 0;
    // Starts at the highest byte; the unsigned cast keeps bytes from 0x80 up from being
    // sign-extended into the value.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(in[i]);
    return value;
}

Md5Digest par2_file_id(const Md5Digest& md5_16k, std::uint64_t size, const std::string& name) {
    std::string input;
    put_digest(input, md5_16k);
    put_le(input, size, 8);
    // The name goes in without the padding it has in its packet, or the ID would not match on
    // reading.
    input += name;
    return md5_of(input.data(), input.size());
}

bool par2_id_before(const Md5Digest& a, const Md5Digest& b) {
    // Compares from the last byte, the most significant one, back to the first.
    return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

std::uint64_t par2_slice_count(std::uint64_t size, std::uint64_t slice_size) {
    // 10 bytes in slices of 4 give 2 + 1 = 3, and an empty file gives 0. `slice_size` must not be
    // 0.
    return size / slice_size + (size % slice_size != 0);
}

std::vector<Gf16> par2_input_constants(std::uint32_t count) {
    std::vector<Gf16> constants;
    constants.reserve(std::min(count, kPar2MaxInputSlices));
    for (std::uint32_t n = 1; constants.size() < count && n < 65535; ++n)
        if (n % 3 != 0 && n % 5 != 0 && n % 17 != 0 && n % 257 != 0)
            constants.push_back(gf16_exp2(n));
    return constants;
}

Par2Description par2_describe(std::uint64_t slice_size, std::vector<Par2File> files) {
    // IDs are set before the sort that depends on them, and the sort comes before the body whose
    // MD5 names the set.
    for (Par2File& file : files)
        file.id = par2_file_id(file.md5_16k, file.size, file.name);
    std::sort(files.begin(), files.end(),
              [](const Par2File& a, const Par2File& b) { return par2_id_before(a.id, b.id); });
    std::string main_body;
    put_le(main_body, slice_size, 8);
    put_le(main_body, files.size(), 4);
    for (const Par2File& file : files)
        put_digest(main_body, file.id);
    Par2Description description;
    description.slice_size = slice_size;
    description.set_id = md5_of(main_body.data(), main_body.size());
    description.files = std::move(files);
    return description;
}

std::string par2_packet(const Md5Digest& set_id, Par2PacketType type, const std::string& body) {
    // The MD5 covers the set ID, type and body, but not the magic or the length.
    std::string checked;
    put_digest(checked, set_id);
    checked.append(par2_type_field(type), 16);
    checked += body;
    return packet_header(kPar2HeaderSize + body.size(), md5_of(checked.data(), checked.size())) + checked;
}

std::string par2_critical_packets(const Par2Description& description) {
    // This body must match the one in par2_describe byte for byte, since the set ID is its MD5.
    std::string main_body;
    put_le(main_body, description.slice_size, 8);
    put_le(main_body, description.files.size(), 4);
    for (const Par2File& file : description.files)
        put_digest(main_body, file.id);
    std::string packets = par2_packet(description.set_id, Par2PacketType::Main, main_body);
    for (const Par2File& file : description.files) {
        std::string body;
        put_digest(body, file.id);
        put_digest(body, file.md5);
        put_digest(body, file.md5_16k);
        put_le(body, file.size, 8);
        put_padded(body, file.name);
        packets += par2_packet(description.set_id, Par2PacketType::FileDescription, body);
        std::string checks;
        put_digest(checks, file.id);
        // Each slice adds 20 bytes and no count is written; a reader derives it from the packet's
        // length.
        for (const Par2SliceCheck& slice : file.slices) {
            put_digest(checks, slice.md5);
            put_le(checks, slice.crc, 4);
        }
        packets += par2_packet(description.set_id, Par2PacketType::SliceChecksum, checks);
    }
    std::string creator;
    put_padded(creator, kCreator);
    return packets + par2_packet(description.set_id, Par2PacketType::Creator, creator);
}

Md5 par2_recovery_md5_start(const Md5Digest& set_id, std::uint32_t exponent) {
    // The same fields in the same order as par2_recovery_header writes after the digest; a change
    // to one needs the other.
    std::string start;
    put_digest(start, set_id);
    start.append(par2_type_field(Par2PacketType::RecoverySlice), 16);
    put_le(start, exponent, 4);
    Md5 md5;
    md5.update(start.data(), start.size());
    return md5;
}

std::string par2_recovery_header(const Md5Digest& set_id, std::uint32_t exponent, std::uint64_t slice_size,
                                 const Md5Digest& packet_md5) {
    // The length includes the 4 exponent bytes and the slice data, which the caller must write
    // right after these 68 bytes.
    std::string header = packet_header(kPar2HeaderSize + 4 + slice_size, packet_md5);
    put_digest(header, set_id);
    header.append(par2_type_field(Par2PacketType::RecoverySlice), 16);
    put_le(header, exponent, 4);
    return header;
}

} // namespace vorlith
